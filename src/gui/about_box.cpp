/*
 * Builds the About dialog from the session: the title and summary in the session's language, then
 * a grid of version, release date, licence and report address, with one Ok button that accepts.
 * The licence and report address come from build macros, each with a fallback used when the build
 * does not define it.
 */
#include "gui/about_box.h"
#include "app/session.h"
#include "app/text/desktop_texts.h"
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#ifndef DTU_LICENSE
// A build that defines DTU_LICENSE replaces this licence text.
#define DTU_LICENSE "MIT"
#endif
#ifndef DTU_REPORT_ADDRESS
#define DTU_REPORT_ADDRESS "https://example.org/dtu-setting/issues"
#endif

AboutBox::AboutBox(const Session &s, QWidget *parent) : QDialog(parent)
{
    using namespace DesktopTexts;
    // Any UiLanguage other than exactly "EN", an empty one included, counts as Chinese for every
    // pick below.
    const bool chinese = s.UiLanguage != QLatin1String("EN");
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(AboutTitle.pick(chinese) + QLatin1Char(' ') + s.AppTitle);

    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/dtu-setting-128.png")).pixmap(96, 96));
    icon->setAlignment(Qt::AlignTop);
    // The title is HTML-escaped because the label renders it as rich text inside the bold tag.
    auto *name = new QLabel(QStringLiteral("<b style='font-size:large'>%1</b>").arg(s.AppTitle.toHtmlEscaped()), this);
    auto *summary = new QLabel(AboutSummary.pick(chinese), this);
    summary->setWordWrap(true);

    auto *facts = new QGridLayout;
    const QString report = QStringLiteral(DTU_REPORT_ADDRESS);
    // Each row is a caption and a value that its label shows as rich text, so the session's
    // strings and the version are escaped; the report row uses the escaped address twice, as the
    // link target and as the shown text.
    const QList<QPair<QString, QString>> rows = {
        {Version.pick(chinese), QStringLiteral("%1 (%2)").arg(s.AppVersion, QStringLiteral(DTU_VERSION)).toHtmlEscaped()},
        {Released.pick(chinese), s.AppDate.toHtmlEscaped()},
        {Licence.pick(chinese), QStringLiteral(DTU_LICENSE)},
        {Reports.pick(chinese), QStringLiteral("<a href=\"%1\">%1</a>").arg(report.toHtmlEscaped())},
    };
    for (int i = 0; i < rows.size(); ++i) {
        facts->addWidget(new QLabel(rows[i].first + QLatin1Char(':'), this), i, 0);
        auto *value = new QLabel(rows[i].second, this);
        // The value labels are named AboutValue0 to AboutValue3 in row order, so a row's value can
        // be found by its index.
        value->setObjectName(QStringLiteral("AboutValue%1").arg(i));
        // Text-browser interaction with external links on lets the report link open outside the
        // program and lets each value be selected and copied.
        value->setTextInteractionFlags(Qt::TextBrowserInteraction);
        value->setOpenExternalLinks(true);
        facts->addWidget(value, i, 1);
    }

    auto *text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(summary);
    text->addLayout(facts);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    // Stretch 1 gives the text column all the extra width; the icon keeps its own size.
    top->addLayout(text, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}
