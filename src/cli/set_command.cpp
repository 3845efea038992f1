#include "cli/set_command.h"
#include "app/page_writes.h"
#include "app/read_operation.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/field_lines.h"
#include "pages/page_controls.h"
#include "pages/parameter_write_table.h"
#include <QQueue>
#include <algorithm>

namespace {
struct Assignment {
    QString name;
    QString value;
};

// What the window would let the user do to the field: an input of a DTU page, a
// list index within its items, 0 or 1 for a check box, a text within the typing
// limit that passes the key filter. "" when the value fits, else why not.
QString checkAssignment(const Assignment &a, const Form &form)
{
    const ControlRow *row = FindControl(a.name);
    const PageTable *page = PageOfControl(a.name);
    if (!row || !page || !DtuPageTabs().contains(page->tab)
        || !(row->holdsValue() || row->kind == ControlKind::Check))
        return QStringLiteral("%1 is not a field of the DTU pages").arg(a.name);
    switch (row->kind) {
    case ControlKind::Combo: {
        bool ok = false;
        const int index = a.value.toInt(&ok);
        if (!ok || index < -1 || index >= form.items(a.name).size())
            return QStringLiteral("%1 takes an item index from -1 to %2, not \"%3\"")
                .arg(a.name).arg(form.items(a.name).size() - 1).arg(a.value);
        return {};
    }
    case ControlKind::Check:
        if (a.value != QLatin1String("0") && a.value != QLatin1String("1"))
            return QStringLiteral("%1 is a check box: 0 or 1, not \"%2\"").arg(a.name, a.value);
        return {};
    default:
        break;
    }
    const int limit = row->maxLength(true);
    if (limit > 0 && a.value.size() > limit)
        return QStringLiteral("%1 takes at most %2 characters").arg(a.name).arg(limit);
    for (const QChar c : a.value)
        if (!KeyAllowed(row->filter, c))
            return QStringLiteral("%1 does not take the character \"%2\"").arg(a.name, c);
    return {};
}

void apply(const Assignment &a, Form &form)
{
    const ControlRow *row = FindControl(a.name);
    if (row->kind == ControlKind::Combo)
        form.setIndex(a.name, a.value.toInt());
    else if (row->kind == ControlKind::Check)
        form.setChecked(a.name, a.value == QLatin1String("1"));
    else
        form.setText(a.name, a.value);
}
} // namespace

QList<int> PageSelectorsOf(const QStringList &names, QStringList *unwritten)
{
    QList<int> selectors;
    for (const QString &name : names) {
        int found = 0;
        for (int selector = 1; selector <= 19 && !found; ++selector)
            for (const WriteItem &item : WriteItemsOf(selector))
                for (const char *control : item.controls)
                    if (control && name == QLatin1String(control))
                        found = selector;
        if (!found)
            unwritten->append(name);
        else if (!selectors.contains(found))
            selectors.append(found);
    }
    std::sort(selectors.begin(), selectors.end());
    return selectors;
}

int RunSet(const CliOptions &options)
{
    if (options.smsModem) {
        PrintError(QStringLiteral("dtuctl: set writes the DTU pages; it does not go with --sms-modem"));
        return ExitCode::InvalidInput;
    }
    CliSession cli(options);
    QList<Assignment> assignments;
    QStringList names;
    for (const QString &arg : options.assignments) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const Assignment a{arg.left(eq), arg.mid(eq + 1)};
        const QString problem = checkAssignment(a, cli.form);
        if (!problem.isEmpty()) {
            PrintError(QStringLiteral("dtuctl: ") + problem);
            return ExitCode::InvalidInput;
        }
        assignments << a;
        names << a.name;
    }
    QList<int> pages;
    if (options.pageSelector) {
        pages.append(options.pageSelector);
    } else {
        QStringList unwritten;
        pages = PageSelectorsOf(names, &unwritten);
        if (!unwritten.isEmpty()) {
            PrintError(QStringLiteral("dtuctl: no page write carries %1; name the page with --page N")
                           .arg(unwritten.join(QStringLiteral(", "))));
            return ExitCode::InvalidInput;
        }
    }
    return ReadThenWritePages(cli, [&]() -> std::optional<QList<int>> {
        for (const Assignment &a : assignments)
            apply(a, cli.form);
        return pages;
    }, options.timeoutMs);
}

int ReadThenWritePages(CliSession &cli, const std::function<std::optional<QList<int>>()> &fill, int timeoutMs)
{
    ReadOperation read(cli.ctx, cli.link);
    PageWrites writes(cli.ctx, cli.link);
    cli.attach(read);
    cli.attach(writes);
    QQueue<int> pages;
    bool writing = false;
    const auto writeNext = [&] {
        if (pages.isEmpty()) {
            cli.finish(ExitCode::Done);
            return;
        }
        const int selector = pages.dequeue();
        if (writes.click(PageWrites::ButtonOfPageSelector(selector)))
            return;
        cli.finish(writes.lastOutcome() == PageWrites::Outcome::SendFailed ? ExitCode::LinkFailure
                                                                           : ExitCode::InvalidInput);
    };
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::parametersRead, [&](bool) {
        if (writing)
            return;
        writing = true;
        const std::optional<QList<int>> selectors = fill();
        if (!selectors) {
            cli.finish(ExitCode::InvalidInput);
            return;
        }
        for (int selector : *selectors)
            pages.enqueue(selector);
        writeNext();
    });
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::writeAnswered, [&](bool confirmed) {
        if (!writing)
            return;
        if (confirmed)
            writeNext();
        else
            cli.finish(ExitCode::Refused);
    });
    QObject::connect(&cli.link, &SerialLink::portLost, [&] { cli.finish(ExitCode::LinkFailure); });

    if (!cli.openLink() || !read.start())
        return ExitCode::LinkFailure;
    return cli.run(timeoutMs);
}
