/*
 * Draws the tool bar icons in code. Each button name maps to a function that strokes outlines on a
 * 24 by 24 canvas. DrawnIcon, a QIconEngine, scales that canvas to any requested rectangle and
 * takes its pen colour from the application palette when it paints. ToolIcon looks a name up in
 * the table and wraps the matching drawing in a new engine. Pixmap requests go through the same
 * paint on a transparent pixmap.
 */
#include "gui/tool_icons.h"
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace {
// Each drawing works on a 24 x 24 canvas; the pen is already set.
using Drawing = void (*)(QPainter &);

void drawPath(QPainter &p) // the connection: a plug on its cable
{
    p.drawRoundedRect(QRectF(7, 6, 8, 12), 1.5, 1.5);
    p.drawLine(QPointF(2.5, 9), QPointF(7, 9));
    p.drawLine(QPointF(2.5, 15), QPointF(7, 15));
    QPainterPath cable;
    cable.moveTo(15, 12);
    cable.cubicTo(21, 12, 18, 20, 22, 20);
    p.drawPath(cable);
}

void drawSearch(QPainter &p) // a magnifying glass
{
    p.drawEllipse(QRectF(3, 3, 12, 12));
    p.drawLine(QPointF(13.5, 13.5), QPointF(21, 21));
}

void drawSearchStop(QPainter &p) // a stop square in a ring
{
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawRect(QRectF(9, 9, 6, 6));
}

// An open-topped tray shared by the read and write icons, drawn as a path so its top stays open.
void drawTray(QPainter &p)
{
    QPainterPath tray;
    tray.moveTo(3, 14);
    tray.lineTo(3, 21);
    tray.lineTo(21, 21);
    tray.lineTo(21, 14);
    p.drawPath(tray);
}

void drawRead(QPainter &p) // an arrow down into a tray
{
    drawTray(p);
    // The shaft ends at 16, below the tray's rim at 14, so the arrow reaches into the tray.
    p.drawLine(QPointF(12, 3), QPointF(12, 16));
    p.drawPolyline(QPolygonF({QPointF(7.5, 11.5), QPointF(12, 16), QPointF(16.5, 11.5)}));
}

void drawWriteAll(QPainter &p) // an arrow up out of a tray
{
    drawTray(p);
    p.drawLine(QPointF(12, 3), QPointF(12, 16));
    // The same shaft as the read icon, with the head moved to the top end.
    p.drawPolyline(QPolygonF({QPointF(7.5, 7.5), QPointF(12, 3), QPointF(16.5, 7.5)}));
}

void drawClear(QPainter &p) // a page with a cross
{
    p.drawRect(QRectF(4, 3, 16, 18));
    p.drawLine(QPointF(9, 9), QPointF(15, 15));
    p.drawLine(QPointF(15, 9), QPointF(9, 15));
}

void drawExit(QPainter &p) // an arrow out of a door
{
    QPainterPath door;
    // The door outline starts and ends at x 13, leaving a gap from 7 to 17 through which the arrow
    // at 12 passes.
    door.moveTo(13, 7);
    door.lineTo(13, 3);
    door.lineTo(3, 3);
    door.lineTo(3, 21);
    door.lineTo(13, 21);
    door.lineTo(13, 17);
    p.drawPath(door);
    p.drawLine(QPointF(8, 12), QPointF(21, 12));
    p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
}

struct IconRow {
    const char *name;
    Drawing draw;
};
// The tool bar from left to right.
const IconRow Icons[] = {
    {"SpeedButton24", drawPath},  {"SpeedButton2", drawSearch}, {"SearchStop", drawSearchStop},
    {"SpeedButton9", drawRead},   {"SpeedButton5", drawWriteAll}, {"SpeedButton13", drawClear},
    {"SpeedButton1", drawExit},
};

class DrawnIcon : public QIconEngine {
public:
    explicit DrawnIcon(Drawing draw) : draw_(draw) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Disabled icons use the disabled ButtonText; every other mode uses the active one.
        const QPalette palette = QGuiApplication::palette();
        const QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                         QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // Translation and scale map the canvas onto rect. In a 48 by 48 rect at the origin, the
        // canvas point 12,12 lands on 24,24, and the 1.8 pen is scaled with it to 3.6.
        painter->scale(rect.width() / 24.0, rect.height() / 24.0);
        QPen pen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(pen);
        // No brush, so the ellipses and rectangles stay outlines.
        painter->setBrush(Qt::NoBrush);
        draw_(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        // The transparent fill lets only the strokes show on the returned pixmap.
        pm.fill(Qt::transparent);
        QPainter painter(&pm);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    // The drawing function is the engine's only state, so a clone needs nothing else.
    QIconEngine *clone() const override { return new DrawnIcon(draw_); }

private:
    Drawing draw_;
};
} // namespace

QIcon ToolIcon(const QString &name)
{
    // A linear search of the seven rows by exact name; any other name yields a null QIcon.
    for (const IconRow &row : Icons)
        if (name == QLatin1String(row.name))
            return QIcon(new DrawnIcon(row.draw));
    return QIcon();
}
