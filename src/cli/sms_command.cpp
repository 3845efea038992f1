/*
 * Sends an SMS from the command line by driving the same SmsSending object as the sending page,
 * with the form filled the way a user would fill it. RunSms puts the target numbers, data type and
 * text into the form, then hooks the answered and sendingEnded signals to record which numbers
 * were sent and choose the exit code. It then opens the port, clicks Send and runs the session
 * with a time budget. The dispatcher points at the local SmsSending only while RunSms runs.
 */
#include "cli/sms_command.h"
#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "files/number_list_file.h"
#include "protocol/sms_frame.h"
#include "tools/number_list_editor.h"
#include "tools/sms_sending.h"
#include "tools/sms_texts.h"
#include <QSet>
#include <cstdio>

int RunSms(const CliOptions &options)
{
    CliSession cli(options);
    Session &s = cli.session;
    Form &form = cli.form;
    // As when the window is shown: the modem counts as working.
    s.ModemWorking = true;
    // SmsSending gets the form, presenter and session fields it reads, and the link it writes to.
    // ModemWorking is set just above, before this point.
    SmsSending sms({form, cli.presenter, s.ModemWorking, s.CurrentOperation, s.ShowCodes, s.UiLanguage}, cli.link);
    // Registered only for this run; every return path below clears it again through the Detach
    // guard.
    cli.dispatcher.setSmsSending(&sms);
    // sms goes before cli does: the dispatcher must not keep its address.
    struct Detach {
        ReplyDispatcher &dispatcher;
        ~Detach() { dispatcher.setSmsSending(nullptr); }
    } detach{cli.dispatcher};

    QStringList numbers;
    if (!options.smsToFile.isEmpty()) {
        bool exists = false;
        WholeFile::Contents status;
        // ReadLines keeps blank lines. Numbers then trims each line and drops the empty ones, so a
        // file of "123\n\n 456 \n" gives {"123", "456"}.
        numbers = NumberListFile::Numbers(NumberListFile::ReadLines(options.smsToFile, &exists, &status));
        // exists is false when the file is missing, not a regular file or over MaxFileBytes;
        // status carries which of these it was for the message.
        if (!exists) {
            PrintError(QStringLiteral("dtuctl: cannot read %1: %2")
                           .arg(options.smsToFile,
                                WholeFile::Reason(status, NumberListFile::MaxFileBytes, false)));
            return ExitCode::InvalidInput;
        }
        // A file holding only blank lines reads fine but leaves nothing to send to.
        if (numbers.isEmpty()) {
            PrintError(QStringLiteral("dtuctl: %1 holds no number").arg(options.smsToFile));
            return ExitCode::InvalidInput;
        }
        // The list goes into the target list one number per line, and CheckBox1 is ticked; a
        // single --to number goes into ComboBox_4 with CheckBox1 cleared.
        NumberListEditor::FillTargetList(form, numbers.join(QLatin1Char('\n')));
        form.setChecked(QStringLiteral("CheckBox1"), true);
    } else {
        // Kept as a one-element list so the end-of-sending check below works the same way for both
        // cases.
        numbers = {options.smsTo};
        form.setText(QStringLiteral("ComboBox_4"), options.smsTo);
        form.setChecked(QStringLiteral("CheckBox1"), false);
    }
    form.setIndex(QStringLiteral("ComboBox_7"), int(SmsProtocol::A));
    form.setChecked(QStringLiteral("CheckBox3"), true);
    // Any type other than exactly "hex" or "ucs2" is sent as Ascii.
    const SmsDataType type = options.smsType == QLatin1String("hex")    ? SmsDataType::Hex
                             : options.smsType == QLatin1String("ucs2") ? SmsDataType::Ucs2
                                                                         : SmsDataType::Ascii;
    form.setIndex(QStringLiteral("ComboBox_5"), int(type));
    form.setText(QStringLiteral("Memo2"), options.smsText);
    // The limit is checked on the content as SmsContent encodes it for the chosen type, not on the
    // number of characters typed.
    if (SmsContent(type, options.smsText).size() > SmsMaxContent) {
        PrintError(SmsTexts::Text(SmsTexts::TooLong, false));
        return ExitCode::InvalidInput;
    }

    // A set, so repeated Sent answers for one number count once, and a number listed twice needs
    // only one answer.
    QSet<QString> sent;
    bool failed = false;
    // Statuses other than Sent and Failed print nothing; stdout is flushed after every answer
    // either way, so each line shows up as it comes.
    QObject::connect(&sms, &SmsSending::answered, [&](const QString &number, int status) {
        if (status == SmsStatus::Sent) {
            sent.insert(number);
            std::printf("%s\n", SmsTexts::Text(SmsTexts::SentLog, false).arg(number).toLocal8Bit().constData());
        } else if (status == SmsStatus::Failed) {
            failed = true;
            std::printf("%s\n", SmsTexts::Text(SmsTexts::FailedLog, false).arg(number).toLocal8Bit().constData());
        }
        std::fflush(stdout);
    });
    // A reported failure wins over a missing answer: once any number failed, the exit is Refused,
    // whatever the other numbers did.
    QObject::connect(&sms, &SmsSending::sendingEnded, [&] {
        if (failed) {
            cli.finish(ExitCode::Refused);
            return;
        }
        // Reports only the first number that has no Sent answer. For example, with {A, B} and only
        // A sent, it prints "no answer for B" and exits NoAnswer.
        for (const QString &n : numbers)
            if (!sent.contains(n)) {
                PrintError(QStringLiteral("no answer for %1").arg(n));
                cli.finish(ExitCode::NoAnswer);
                return;
            }
        cli.finish(ExitCode::Done);
    });
    QObject::connect(&cli.link, &SerialLink::portLost, [&] { cli.finish(ExitCode::LinkFailure); });

    // Returns before anything is sent; the connections go away together with sms.
    if (!cli.port.open())
        return ExitCode::LinkFailure;
    sms.SendClicked();
    // The number and the text are given and the modem counts as working, so a send
    // that did not start is a write the port refused.
    if (!sms.sending())
        return ExitCode::LinkFailure;
    // Each number of a group has its interval; the time-out comes on top.
    const int budget = options.timeoutMs + (numbers.size() > 1 ? int(numbers.size()) * SmsSending::DefaultIntervalMs : 0);
    // With a 10000 ms time-out, one number waits 10000 ms; three numbers wait 10000 + 3 ×
    // DefaultIntervalMs.
    return cli.run(budget);
}
