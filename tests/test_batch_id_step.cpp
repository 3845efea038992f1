// The automatic batch-ID step over language x path x answer: a confirmed page write
// or set-all steps the ID once on every path and in both languages, a refused write
// and a restart's confirmation never do, and the stepped ID is kept in Config.ini
// for the next start of the tool.
#include "app/device_operations.h"
#include "app/main_window_setup.h"
#include "app/page_writes.h"
#include "app/reply_dispatcher.h"
#include "app/settings.h"
#include "links/serial_link.h"
#include "pages/parameter_decoder.h"
#include "platform/profile_file.h"
#include "protocol/comm_fun.h"
#include "pty_pair.h"
#include "answer_frames.h"
#include "recording_presenter.h"
#include "sim_process.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray FactoryBlockHex;
const QString FirstId = QStringLiteral("05597955001");
const QString NextId = QStringLiteral("05597955002");

QByteArray direct(quint8 code) { return DirectAnswer(code); }

QByteArray addressed(quint8 code) { return AddressedAnswer(code, "05597955001", "0000"); }

// The main window with the batch box ticked, its Config.ini in a directory of its own.
struct Tool {
    QTemporaryDir dir;
    PtyPair pty;
    Session session;
    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    SerialLink link{presenter};
    PageWrites writes{ctx, link};
    DeviceOperations operations{ctx, link};
    ReplyDispatcher dispatcher{ctx};

    Tool(const QString &language, const QString &path)
    {
        session.UiLanguage = language;
        session.ConfigPath = path;
        session.VariantKey = 7053; // the factory variant shows the batch controls
        session.ConfigDir = dir.path();
        session.TargetId = FirstId;
        CreateMainWindow(ctx);
        form.setChecked("CheckBox6", true);
        form.setText("Edit1", FirstId);
        const auto sent = [](const QByteArray &) { return true; };
        writes.setNetworkSend(sent);
        writes.setWiFiSend(sent);
        operations.setNetworkSend(sent);
        operations.setWiFiSend(sent);
        link.binding().setConfigured({{1, pty.path()}});
        link.open(1, 9);
        for (int i = 0; i < 3; ++i)
            presenter.passwords.enqueue(QStringLiteral("Vovivoro"));
    }

    QString keptId() const
    {
        return ProfileFile(SettingsFilePath(dir.path())).readString("Batch", "NextID", QString());
    }
};
} // namespace

class TestBatchIdStep : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stepsOncePerConfirmedWrite_data();
    void stepsOncePerConfirmedWrite();
    void keptIdComesBackAtStart();
};

void TestBatchIdStep::initTestCase()
{
    QProcess p;
    p.start(SimProcess::Program(QStringLiteral("dtu-sim")), {QStringLiteral("--print-items")});
    QVERIFY(p.waitForFinished(10000));
    FactoryBlockHex = p.readAllStandardOutput().replace(' ', "").replace('\n', "");
    QVERIFY(!FactoryBlockHex.isEmpty());
}

void TestBatchIdStep::stepsOncePerConfirmedWrite_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("button");   // the page write, or "restart" after a confirmed write
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("id");

    for (const QString language : {"CN", "EN"})
        for (const QString path : {"Com", "Network", "WiFi"}) {
            const QString row = language + QLatin1Char(' ') + path;
            QTest::newRow(qPrintable(row + ": set-all confirmed")) << language << path << "SpeedButton5" << true << NextId;
            QTest::newRow(qPrintable(row + ": page write confirmed")) << language << path << "SpeedButton6" << true << NextId;
            QTest::newRow(qPrintable(row + ": write refused")) << language << path << "SpeedButton5" << false << FirstId;
            QTest::newRow(qPrintable(row + ": write, then restart confirmed")) << language << path << "restart" << true
                                                                               << NextId;
        }
}

void TestBatchIdStep::stepsOncePerConfirmedWrite()
{
    QFETCH(QString, language);
    QFETCH(QString, path);
    QFETCH(QString, button);
    QFETCH(bool, confirmed);
    Tool tool(language, path);
    QVERIFY(tool.dir.isValid() && tool.pty.isValid());
    // The fields as a read of the simulated device leaves them, so every check passes.
    ApplyParameterBlock(FactoryBlockHex, tool.form);
    tool.form.setIndex("ComboBox26", 0);
    tool.form.setText("Edit1", FirstId);
    const bool serial = path == QLatin1String("Com");
    const QByteArray ok = serial ? direct(0x92) : addressed(0xA0);
    const QByteArray refused = serial ? direct(0x93) : addressed(0xA1);

    const QString write = button == QLatin1String("restart") ? QStringLiteral("SpeedButton5") : button;
    QVERIFY2(tool.writes.click(write), qPrintable(tool.presenter.lastMessage()));
    tool.dispatcher.DispatchReply(confirmed ? ok : refused);
    if (button == QLatin1String("restart")) {
        QVERIFY(tool.operations.restart());
        tool.dispatcher.DispatchReply(ok);
        tool.dispatcher.DispatchReply(ok); // a second, stray confirmation steps nothing either
    }

    QTEST(tool.form.text("Edit1"), "id");
    const bool stepped = tool.form.text("Edit1") == NextId;
    QCOMPARE(tool.presenter.logLines.filter("设备ID由已由").size(), stepped ? 1 : 0);
    QCOMPARE(tool.keptId(), stepped ? NextId : QString());
}

void TestBatchIdStep::keptIdComesBackAtStart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(SaveBatchNextId(dir.path(), QStringLiteral("00000000042")));
    for (const int variant : {7053, 1}) {
        Session session;
        LoadSettings(dir.path(), session);
        session.VariantKey = variant;
        MemoryForm form;
        RecordingPresenter presenter;
        AppContext ctx{session, form, presenter};
        CreateMainWindow(ctx);
        // Without the batch controls (not the factory variant) nothing steps, nothing comes back.
        QCOMPARE(form.text("Edit1"), variant == 7053 ? QStringLiteral("00000000042") : QString());
    }
}

QTEST_GUILESS_MAIN(TestBatchIdStep)
#include "test_batch_id_step.moc"
