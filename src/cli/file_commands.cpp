/*
 * Implements save and load. Save reads the device and, on the dispatcher's parametersRead, writes
 * the INI file and prints its path. Load checks the file first on a throwaway context, then uses
 * ReadThenWrite: after the device is read, the file is loaded over the fields and the pages it
 * fills are written. With --next-id the following ID is printed after a successful write.
 * LoadPageSelectors decides which pages a DTU file writes.
 */
#include "cli/file_commands.h"
#include "app/parameter_file_commands.h"
#include "app/read_operation.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/set_command.h"
#include "app/page_writes.h"
#include "cli/print_presenter.h"
#include "pages/batch_id.h"
#include "files/parameter_file.h"
#include "platform/profile_file.h"
#include <QFileInfo>
#include <cstdio>

namespace {
// The combined page selector; every LoadPageSelectors result starts with it.
constexpr int SetAll = 99;

// A protocol of the network list and the section whose pages it uses.
struct ProtocolPages {
    int protocolIndex;
    const char *section;
};
// Each entry pairs a ComboBox6 index with a file section: with index 2 loaded and an
// [MQTTParameters] section present, the pages of the MQTT controls are added.
const ProtocolPages ProtocolSections[] = {
    {2, "MQTTParameters"},
    {3, "HTTPParameters"},
};

bool hasSection(const ProfileFile &file, const QString &section)
{
    // Section names match regardless of case.
    return file.sections().contains(section, Qt::CaseInsensitive);
}

} // namespace

QList<int> LoadPageSelectors(const ProfileFile &file, const Form &loaded)
{
    QList<int> selectors{SetAll};
    const int protocol = loaded.index(QStringLiteral("ComboBox6"));
    for (const ProtocolPages &p : ProtocolSections) {
        if (protocol != p.protocolIndex || !hasSection(file, QLatin1String(p.section)))
            continue;
        QStringList controls, unwritten;
        // The section's controls come from the Load key table; PageSelectorsOf maps them to write
        // selectors, and the controls no selector carries land in unwritten, which is not used
        // here.
        for (const FileKey &k : KeysOf(FileCommand::Load))
            if (qstrcmp(k.section, p.section) == 0)
                controls << QLatin1String(k.control);
        selectors += PageSelectorsOf(controls, &unwritten);
    }
    return selectors;
}

int RunSave(const CliOptions &options)
{
    const QString path = WithIniExtension(options.file);
    CliSession cli(options);
    ReadOperation read(cli.ctx, cli.link);
    cli.attach(read);
    QObject::connect(&cli.dispatcher, &ReplyDispatcher::parametersRead, [&](bool) {
        // A file that cannot be written ends the command with exit 3.
        if (!(options.smsModem ? SaveSmsModemParametersToFile(cli.ctx, path) : SaveParametersToFile(cli.ctx, path))) {
            cli.finish(ExitCode::InvalidInput);
            return;
        }
        // Only the path goes to stdout, so a script can capture it.
        std::fputs((path + QLatin1Char('\n')).toUtf8().constData(), stdout);
        std::fflush(stdout);
        cli.finish(ExitCode::Done);
    });
    QObject::connect(&cli.link, &SerialLink::portLost, [&] { cli.finish(ExitCode::LinkFailure); });

    if (!cli.openLink() || !read.start())
        return ExitCode::LinkFailure;
    return cli.run(options.timeoutMs);
}

int RunLoad(const CliOptions &options)
{
    if (options.smsModem && (options.nextId || options.id)) {
        PrintError(QStringLiteral("dtuctl: --next-id and --id write a DTU's ID; they do not go with --sms-modem"));
        return ExitCode::InvalidInput;
    }
    // A production line must not write defaults into a device because of a typing slip.
    {
        // The check runs on a throwaway context with a quiet presenter before the session is
        // built, so a rejected file ends with exit 3 before any link is opened.
        Session session;
        session.UiLanguage = QStringLiteral("EN");
        MemoryForm form;
        PrintPresenter printer(false);
        AppContext ctx{session, form, printer};
        if (!CheckFileToLoad(ctx, options.file, options.smsModem))
            return ExitCode::InvalidInput;
    }
    const ProfileFile file(options.file);
    CliSession cli(options);
    QString idWritten;
    const int code = ReadThenWrite(cli, [&]() -> std::optional<QStringList> {
        if (options.smsModem) {
            // For an SMS modem, every SmsModemWrite button is written in PageWrites::Rows() order,
            // whatever sections the file holds.
            LoadSmsModemParametersFromFile(cli.ctx, options.file);
            QStringList buttons;
            for (const PageWriteRow &row : PageWrites::Rows())
                if (row.kind == PageWriteRow::SmsModemWrite)
                    buttons << QLatin1String(row.button);
            return buttons;
        }
        LoadParametersFromFile(cli.ctx, options.file);
        // --id replaces the file's Edit1 before the ID is recorded and written.
        if (options.id)
            cli.form.setText(QStringLiteral("Edit1"), *options.id);
        idWritten = cli.form.text(QStringLiteral("Edit1"));
        QStringList buttons;
        for (int selector : LoadPageSelectors(file, cli.form))
            buttons << PageWrites::ButtonOfPageSelector(selector);
        return buttons;
    }, WriteRun::Of(options));
    // The next ID is printed only after a real write that ended with exit 0; if StepDeviceIdUp
    // fails, nothing is printed and the write's code stands.
    if (code == ExitCode::Done && options.nextId && !options.dryRun) {
        // The step of the batch arrows, on the ID written; its log line is not wanted here.
        MemoryForm scratch;
        PrintPresenter quiet(false);
        scratch.setText(QStringLiteral("Edit1"), idWritten);
        if (StepDeviceIdUp(scratch, quiet))
            std::fputs((scratch.text(QStringLiteral("Edit1")) + QLatin1Char('\n')).toUtf8().constData(), stdout);
    }
    return code;
}
