/*
 * Implements dtuctl set and the read, fill and write run that load also uses. RunSet checks every
 * Name=value against the form as the window would, turns the names into Set buttons (page
 * selectors for a DTU, SMS-Modem buttons otherwise) and hands them to ReadThenWrite. ReadThenWrite
 * reads the device, fills the fields, builds every write before sending and sends one write per
 * confirmation. With --verify it reads again and compares. Its stage variable keeps parametersRead
 * and writeAnswered from acting out of turn.
 */
#include "cli/set_command.h"
#include "app/page_writes.h"
#include "app/read_operation.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/field_lines.h"
#include "pages/page_controls.h"
#include "pages/parameter_write_table.h"
#include "cli/write_plan.h"
#include "protocol/comm_fun.h"
#include <cstdio>
#include <QQueue>
#include <algorithm>

namespace {
// One command-line argument split at its first '='.
struct Assignment {
    QString name;
    QString value;
};

// What the window would let the user do to the field: an input of one of tabs, a
// list index within its items, 0 or 1 for a check box, a text within the typing
// limit that passes the key filter. "" when the value fits, else why not.
QString checkAssignment(const Assignment &a, const Form &form, const QStringList &tabs, bool smsModem)
{
    // Unknown names, names on tabs outside the list, and rows that neither hold a value nor are
    // check boxes all get the same message.
    const ControlRow *row = FindControl(a.name);
    const PageTable *page = PageOfControl(a.name);
    if (!row || !page || !tabs.contains(page->tab)
        || !(row->holdsValue() || row->kind == ControlKind::Check))
        return QStringLiteral("%1 is not a field of the %2 pages").arg(a.name, smsModem ? "SMS-Modem" : "DTU");
    switch (row->kind) {
    // A list of 4 items accepts -1 to 3; "4", "x" and "" are refused. Every other kind, EditCombo
    // included, goes on to the text checks below.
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
    // A limit of 0 or less means no length check.
    const int limit = row->maxLength(true);
    if (limit > 0 && a.value.size() > limit)
        return QStringLiteral("%1 takes at most %2 characters").arg(a.name).arg(limit);
    // The first character the row's key filter rejects is named in the message.
    for (const QChar c : a.value)
        if (!KeyAllowed(row->filter, c))
            return QStringLiteral("%1 does not take the character \"%2\"").arg(a.name, c);
    return {};
}

void apply(const Assignment &a, Form &form)
{
    // apply is only called with assignments that checkAssignment accepted, so FindControl finds
    // the row.
    const ControlRow *row = FindControl(a.name);
    if (row->kind == ControlKind::Combo)
        form.setIndex(a.name, a.value.toInt());
    else if (row->kind == ControlKind::Check)
        form.setChecked(a.name, a.value == QLatin1String("1"));
    else
        form.setText(a.name, a.value);
}
} // namespace

// For each name, takes the lowest selector from 1 to 19 whose write items list that control; names
// that no selector carries go to unwritten. Each selector appears once and the result is sorted,
// so names found in selectors 5, 2 and 5 give [2, 5].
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
    // --page selects a DTU page write, so it is refused with --sms-modem.
    if (options.smsModem && options.pageSelector) {
        PrintError(QStringLiteral("dtuctl: --page names a DTU page; with --sms-modem the names choose the Set buttons"));
        return ExitCode::InvalidInput;
    }
    CliSession cli(options);
    const QStringList tabs = WritableTabs(options.smsModem);
    QList<Assignment> assignments;
    QStringList names;
    for (const QString &arg : options.assignments) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        const Assignment a{arg.left(eq), arg.mid(eq + 1)};
        // Every assignment is checked before any is applied, against the session's form before the
        // device is read. One bad value ends with exit 3 before the link opens.
        const QString problem = checkAssignment(a, cli.form, tabs, options.smsModem);
        if (!problem.isEmpty()) {
            PrintError(QStringLiteral("dtuctl: ") + problem);
            return ExitCode::InvalidInput;
        }
        assignments << a;
        names << a.name;
    }
    QStringList buttons;
    if (options.smsModem) {
        // Buttons follow PageWrites::Rows() order, not argument order, and each is added once.
        for (const PageWriteRow &row : PageWrites::Rows())
            for (const QString &name : names)
                if (row.kind == PageWriteRow::SmsModemWrite && SmsModemButtonOf(name) == QLatin1String(row.button)
                    && !buttons.contains(QLatin1String(row.button)))
                    buttons << QLatin1String(row.button);
    } else {
        QList<int> pages;
        // --page replaces the name lookup, so the names are not checked against what that page
        // carries.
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
        for (int selector : pages)
            buttons << PageWrites::ButtonOfPageSelector(selector);
    }
    // The values are applied only after the device has been read, so the fields that are not named
    // keep the device's values in the written blocks.
    return ReadThenWrite(cli, [&]() -> std::optional<QStringList> {
        for (const Assignment &a : assignments)
            apply(a, cli.form);
        return buttons;
    }, WriteRun::Of(options));
}

QStringList WritableTabs(bool smsModem)
{
    if (!smsModem)
        return DtuPageTabs();
    // The SMS sending page holds no parameter of the modem.
    return {QStringLiteral("TabSheet6"), QStringLiteral("TabSheet4")};
}

WriteRun WriteRun::Of(const CliOptions &options)
{
    // The order follows WriteRun's fields: dry run, verify, SMS modem, time-out.
    return {options.dryRun, options.verify, options.smsModem, options.timeoutMs};
}

int ReadThenWrite(CliSession &cli, const std::function<std::optional<QStringList>()> &fill, const WriteRun &run)
{
    // The handlers below capture these locals by reference; they stay valid because cli.run() runs
    // the event loop inside this function.
    ReadOperation read(cli.ctx, cli.link);
    PageWrites writes(cli.ctx, cli.link);
    cli.attach(read);
    cli.attach(writes);
    // dtuctl prints the next ID itself (load --next-id); the window's automatic step
    // would make the ID read back differ from the one written.
    cli.form.setChecked(QStringLiteral("CheckBox6"), false);
    const QStringList tabs = run.smsModem ? SmsModemPageTabs() : DtuPageTabs();
    // Reading lasts until the first parametersRead, Writing until the queue is empty, and
    // Verifying covers the second read.
    enum class Stage { Reading, Writing, Verifying } stage = Stage::Reading;
    QStringList buttons;
    QQueue<PreparedWrite> queue;
    QMap<QString, QByteArray> written;

    // Each confirmed writeAnswered calls this again, so the blocks go out one at a time in button
    // order. An empty queue ends the command, or with --verify starts the second read.
    const auto writeNext = [&] {
        if (queue.isEmpty()) {
            if (!run.verify) {
                cli.finish(ExitCode::Done);
            } else {
                stage = Stage::Verifying;
                if (!read.start())
                    cli.finish(ExitCode::LinkFailure);
            }
            return;
        }
        if (!writes.send(queue.dequeue()))
            cli.finish(ExitCode::LinkFailure);
    };
    // Every check runs and every block is built before the first byte goes out, so
    // a refusal anywhere leaves the device as it was.
    const auto prepareAll = [&]() -> bool {
        // The fields before fill() are kept so a dry run can print only what changed.
        const QStringList before = FieldLines(cli.form, tabs);
        const std::optional<QStringList> chosen = fill();
        if (!chosen)
            return false;
        buttons = *chosen;
        for (const QString &button : std::as_const(buttons)) {
            // The read-back items of all buttons merge into one map; a key carried by two buttons
            // keeps the later button's value.
            const QMap<QString, QByteArray> items = ReadBackItems(button, cli.form);
            for (auto it = items.begin(); it != items.end(); ++it)
                written.insert(it.key(), it.value());
            const std::optional<PreparedWrite> w = writes.prepare(button);
            if (!w)
                return false;
            queue.enqueue(*w);
        }
        // A dry run prints the changed field lines, then each frame as "Send: " and hex, and
        // nothing is sent.
        if (run.dryRun) {
            QStringList lines = ChangedFields(before, FieldLines(cli.form, tabs));
            for (const PreparedWrite &w : std::as_const(queue))
                lines << QStringLiteral("Send: ") + QString::fromLatin1(TCommFun::BytesToHex(w.frame, true).trimmed());
            std::fputs(lines.join(QLatin1Char('\n')).append(QLatin1Char('\n')).toUtf8().constData(), stdout);
            std::fflush(stdout);
        }
        return true;
    };
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::parametersRead, [&](bool) {
        if (stage == Stage::Reading) {
            stage = Stage::Writing;
            if (!prepareAll())
                cli.finish(ExitCode::InvalidInput);
            else if (run.dryRun)
                cli.finish(ExitCode::Done);
            else
                writeNext();
        } else if (stage == Stage::Verifying) {
            // The second read has refreshed the fields; the same buttons' items are rebuilt from
            // them and compared with what was written, and any difference ends with exit 2.
            QMap<QString, QByteArray> held;
            for (const QString &button : std::as_const(buttons)) {
                const QMap<QString, QByteArray> items = ReadBackItems(button, cli.form);
                for (auto it = items.begin(); it != items.end(); ++it)
                    held.insert(it.key(), it.value());
            }
            const QStringList differ = DifferingFields(written, held);
            if (differ.isEmpty()) {
                cli.finish(ExitCode::Done);
            } else {
                PrintError(QStringLiteral("dtuctl: the device confirmed the write but holds other values in %1")
                               .arg(differ.join(QStringLiteral(", "))));
                cli.finish(ExitCode::Refused);
            }
        }
    });
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::writeAnswered, [&](bool confirmed) {
        // Answers outside the Writing stage are ignored, for example one that arrives during the
        // verify read.
        if (stage != Stage::Writing)
            return;
        if (confirmed)
            writeNext();
        else
            cli.finish(ExitCode::Refused);
    });
    QObject::connect(&cli.link, &SerialLink::portLost, [&] { cli.finish(ExitCode::LinkFailure); });

    if (!cli.openLink() || !read.start())
        return ExitCode::LinkFailure;
    return cli.run(run.timeoutMs);
}
