/*
 * Turns a page's control table into widgets on a tab sheet and binds each named one to a
 * WidgetForm. BuildPage makes two passes. The first creates every widget inside its group box or
 * the sheet, and registers each group box as a new container. The second places each widget in its
 * container's two-column grid or in its button bar. Each container counts rows per column on its
 * own, so the sheet and every group advance independently. Labels that another row names as its
 * label are skipped in the second pass and are placed in the label cell beside that field.
 */
#include "gui/page_builder.h"
#include "gui/input_guard.h"
#include "gui/widget_form.h"
#include "pages/page_controls.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// A page or a group box: a grid of two columns, each column three cells wide
// (label, field, extra), and a bar of buttons under it.
struct Container {
    // Row counters per column: nextRow is the next free grid row, and lastFieldRow is the row of
    // the last value field placed, or -1 before any.
    QGridLayout *grid = nullptr;
    QHBoxLayout *buttons = nullptr;
    int nextRow[2] = {0, 0};
    int lastFieldRow[2] = {-1, -1};

    // Returns the current row and advances it: with nextRow[0] at 2 it returns 2 and leaves 3.
    int take(int column) { return nextRow[column]++; }
};

void setUpContainer(Container &c, QWidget *host)
{
    auto *outer = new QVBoxLayout(host);
    c.grid = new QGridLayout;
    c.grid->setHorizontalSpacing(8);
    // Columns 0 to 2 serve the left side and 3 to 5 the right side. Only the field cells, 1 and 4,
    // stretch.
    c.grid->setColumnStretch(1, 1);
    c.grid->setColumnStretch(4, 1);
    c.grid->setColumnMinimumWidth(3, 16);
    outer->addLayout(c.grid);
    c.buttons = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right end of the bar.
    c.buttons->addStretch(1);
    outer->addLayout(c.buttons);
}

// Two stacked arrow buttons, named Up and Down, with no margins or spacing; no signals are
// connected here.
QWidget *spinButtons(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
        auto *b = new QToolButton(w);
        b->setArrowType(arrow);
        b->setObjectName(arrow == Qt::UpArrow ? QStringLiteral("Up") : QStringLiteral("Down"));
        b->setFixedSize(18, 12);
        l->addWidget(b);
    }
    return w;
}

// Edit and Memo rows get an InputGuard with the row's filter. A kind the switch does not name
// yields a plain QWidget.
QWidget *makeWidget(const ControlRow &r, QWidget *parent)
{
    switch (r.kind) {
    case ControlKind::Label: return new QLabel(parent);
    case ControlKind::Edit: {
        auto *e = new QLineEdit(parent);
        e->setReadOnly(r.readOnly);
        InputGuard::install(e, r.filter);
        return e;
    }
    case ControlKind::Memo: {
        auto *m = new GuardedMemo(parent);
        m->setReadOnly(r.readOnly);
        m->setFixedHeight(64);
        InputGuard::install(m, r.filter);
        return m;
    }
    case ControlKind::Combo: return new QComboBox(parent);
    case ControlKind::EditCombo: {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        return c;
    }
    case ControlKind::Check: return new QCheckBox(parent);
    case ControlKind::Radio: return new QRadioButton(parent);
    case ControlKind::Button: return new QPushButton(parent);
    case ControlKind::Group: return new QGroupBox(parent);
    case ControlKind::Time: {
        auto *t = new QTimeEdit(parent);
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return t;
    }
    case ControlKind::Spin: {
        auto *s = new QSpinBox(parent);
        // Every Spin row gets the same fixed range, 0 to 999999.
        s->setRange(0, 999999);
        return s;
    }
    case ControlKind::SpinButton: return spinButtons(parent);
    case ControlKind::Progress: return new QProgressBar(parent);
    }
    return new QWidget(parent);
}

} // namespace

void BuildPage(const PageTable &page, QWidget *sheet, WidgetForm &form, bool english)
{
    // Containers and hosts are keyed by group name. The empty key stands for the sheet itself.
    QHash<QString, Container> containers;
    QHash<QString, QWidget *> hosts;
    hosts.insert(QString(), sheet);
    setUpContainer(containers[QString()], sheet);

    // Labels that stand beside an input are placed with it.
    QSet<QString> buddies;
    // Names that some row refers to as its label. Such label rows are placed with their field, not
    // on a row of their own.
    for (const ControlRow &r : page.rows)
        if (!r.label.isEmpty())
            buddies.insert(r.label);
    QHash<QString, QWidget *> widgets;
    for (const ControlRow &r : page.rows) {
        // Hosts only knows the groups created so far, so a group's row must come before its
        // members for them to be created inside it.
        QWidget *host = hosts.value(r.group, sheet);
        QWidget *w = makeWidget(r, host);
        widgets.insert(r.name, w);
        if (!r.name.isEmpty())
            form.bind(r.name, w);
        if (r.kind == ControlKind::Group) {
            hosts.insert(r.name, w);
            setUpContainer(containers[r.name], w);
        }
    }

    for (const ControlRow &r : page.rows) {
        // A row whose group is not a known container falls back to the sheet's grid.
        Container &c = containers[containers.contains(r.group) ? r.group : QString()];
        QWidget *w = widgets.value(r.name);
        // Out-of-range columns are clamped: -1 goes to the left side and 5 to the right.
        const int col = qBound(0, r.column, 1);
        if (r.kind == ControlKind::Label && buddies.contains(r.name))
            continue;
        if (r.kind == ControlKind::Button) {
            c.buttons->addWidget(w);
            continue;
        }
        if (r.kind == ControlKind::SpinButton) {
            // A spin button goes into the extra cell of the last field in its column. If no field
            // has been placed yet, it takes a new row.
            const int row = c.lastFieldRow[col] >= 0 ? c.lastFieldRow[col] : c.take(col);
            c.grid->addWidget(w, row, 3 * col + 2);
            continue;
        }
        const int row = c.take(col);
        if (r.holdsValue()) {
            QWidget *label = widgets.value(r.label);
            // With no named label but a Chinese caption, an unnamed label is made and bound as a
            // companion, so showing or hiding the field through the form does the same to it.
            if (!label && !r.captionCn.isEmpty()) {
                auto *unnamed = new QLabel(r.caption(english), w->parentWidget());
                unnamed->setVisible(r.visible);
                form.bindCompanion(r.name, unnamed);
                label = unnamed;
            }
            if (label)
                c.grid->addWidget(label, row, 3 * col);
            c.grid->addWidget(w, row, 3 * col + 1);
            c.lastFieldRow[col] = row;
        } else {
            // Rows that hold no value span all three cells of their side.
            c.grid->addWidget(w, row, 3 * col, 1, 3);
        }
    }
    // A container without a right column lets its left column take the whole width.
    for (Container &c : containers)
        if (c.nextRow[1] == 0)
            c.grid->setColumnStretch(4, 0);
    // The cast relies on setUpContainer having given the sheet a QVBoxLayout. The final stretch
    // keeps the content at the top of the sheet.
    static_cast<QVBoxLayout *>(sheet->layout())->addStretch(1);
}
