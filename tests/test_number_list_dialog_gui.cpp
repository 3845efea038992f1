// The number list editor TForm_Number: its memo shows SimCode.txt on every show,
// OK fills the target list and saves, Cancel changes nothing.
#include "gui/main_window.h"
#include "gui/number_list_dialog.h"
#include "gui/widget_form.h"
#include "recording_presenter.h"
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// GUI tests that drive the real dialog and main window with a session pointed at a temporary
// directory.
class TestNumberListDialogGui : public QObject {
    Q_OBJECT
private slots:
    void okAndCancel_data();
    void okAndCancel();
    void pipeAsListDoesNotHold();
};

void TestNumberListDialogGui::okAndCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    QTest::newRow("OK, English") << true << "EN" << "Edit Number";
    QTest::newRow("Cancel, Chinese") << false << "CN" << QStringLiteral("手机号码");
}

// The file is written with CR LF breaks, a blank line and a final break. The memo shows the blank
// line but no trailing break.
void TestNumberListDialogGui::okAndCancel()
{
    QFETCH(bool, ok);
    QFETCH(QString, language);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    {
        QFile f(dir.filePath("SimCode.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("111\r\n\r\n222\r\n");
    }
    Session session;
    session.UiLanguage = language;
    session.ConfigDir = dir.path();
    MemoryForm form;
    // "old" is what the list holds before the dialog. After Cancel it must still be there.
    form.setItems("ComboBox_4", {"old"});
    RecordingPresenter presenter;
    // AppContext bundles the session, the form the dialog fills and the presenter that records
    // messages.
    AppContext ctx{session, form, presenter};
    TForm_Number dialog(ctx);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.memo()->toPlainText(), QStringLiteral("111\n\n222"));
    dialog.memo()->setPlainText("333\n444");
    // Both buttons hide the dialog. Only OK writes the file and refills ComboBox_4 from the edited
    // memo.
    QTest::mouseClick(ok ? dialog.okButton() : dialog.cancelButton(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(form.items("ComboBox_4"), (ok ? QStringList{"333", "444"} : QStringList{"old"}));
    QFile f(dir.filePath("SimCode.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // OK saves each memo line followed by CR LF. Cancel leaves the original bytes, blank line
    // included.
    QCOMPARE(f.readAll(), ok ? QByteArray("333\r\n444\r\n") : QByteArray("111\r\n\r\n222\r\n"));
    // The next show reads the file again.
    dialog.show();
    QCOMPARE(dialog.memo()->toPlainText(), ok ? QStringLiteral("333\n444") : QStringLiteral("111\n\n222"));
}

// SimCode.txt that is a named pipe: the window appears and the editor shows, both
// with an empty list and a warning naming the file, instead of waiting on the pipe.
void TestNumberListDialogGui::pipeAsListDoesNotHold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SimCode.txt");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const QString warning = path + " was not read: not a regular file";

    Session session;
    session.UiLanguage = "EN";
    session.ConfigPath = "WiFi";
    session.ConfigDir = dir.path();
    // Constructing the main window loads the list from the pipe. The warning is looked for among
    // the top-level QMessageBox widgets, since it is shown there rather than through a presenter.
    TForm1 window(session);
    QCOMPARE(window.form().items("ComboBox_4"), QStringList());
    bool warned = false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w))
            warned = warned || box->text() == warning;
    QVERIFY(warned);

    MemoryForm form;
    RecordingPresenter presenter;
    AppContext ctx{session, form, presenter};
    TForm_Number dialog(ctx);
    dialog.show();
    QCOMPARE(dialog.memo()->toPlainText(), QString());
    // The dialog reports the same warning text through its presenter while its memo stays empty.
    QCOMPARE(presenter.lastMessage(), warning);
}

QTEST_MAIN(TestNumberListDialogGui)
#include "test_number_list_dialog_gui.moc"
