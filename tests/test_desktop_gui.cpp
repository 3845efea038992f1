// The desktop furniture of our own: the language switch, time stamps and saving
// of the log, Qt's own Chinese texts, the About box and the window icon.
// With DTU_SNAPSHOT_DIR set, the main window and the About box are saved there in
// both languages (the README's screenshots).
#include "app/session.h"
#include "gui/about_box.h"
#include "gui/gui_presenter.h"
#include "gui/main_window.h"
#include "gui/qt_translations.h"
#include "gui/view_menu.h"
#include "gui/widget_form.h"
#include <QScrollBar>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The boxes on screen; the file name as if chosen in the dialog.
struct ChosenFilePresenter : GuiPresenter {
    using GuiPresenter::GuiPresenter;
    std::optional<QString> chooseSaveFile(const FileDialog &) override { return chosen; }
    std::optional<QString> chosen;
};

// A window with a log and a View menu, without the device furniture.
struct ViewWindow {
    Session session;
    QMainWindow window;
    QPlainTextEdit *log = new QPlainTextEdit(&window);
    std::unique_ptr<ChosenFilePresenter> presenter;
    std::unique_ptr<ViewMenu> menu;

    ViewWindow(const QString &dir, const QString &language)
    {
        session.ConfigDir = dir;
        session.UiLanguage = language;
        window.setCentralWidget(log);
        presenter = std::make_unique<ChosenFilePresenter>(&window, window.statusBar(), log);
        menu = std::make_unique<ViewMenu>(session, *presenter, &window, nullptr);
        window.show();
    }
};

// Answers every modal box or dialog with a scripted button or file name, while it lives.
std::unique_ptr<QTimer> answerModals(std::function<void(QWidget *)> answer)
{
    auto t = std::make_unique<QTimer>();
    QObject::connect(t.get(), &QTimer::timeout, [answer] {
        if (QWidget *w = QApplication::activeModalWidget())
            answer(w);
    });
    t->start(20);
    return t;
}

void click(QWidget *box, QMessageBox::StandardButton which)
{
    if (auto *b = qobject_cast<QMessageBox *>(box); b && b->button(which))
        b->button(which)->click();
}
} // namespace

class TestDesktopGui : public QObject {
    Q_OBJECT
private slots:
    // The choice is written at once, keeping the rest of the file; the restart is offered.
    void languageSwitchWritesTheSettingAndOffersARestart_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("restart now") << true;
        QTest::newRow("later") << false;
    }
    void languageSwitchWritesTheSettingAndOffersARestart()
    {
        QFETCH(bool, restart);
        QTemporaryDir dir;
        const QString ini = dir.filePath("Config.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Ver]\r\nCEO=CN\r\nOri=1\r\n[info]\r\nCO=\xD6\xD0\xCE\xC4\r\n");
        f.close();
        ViewWindow w(dir.path(), "CN");
        QVERIFY(w.menu->languageAction("CN")->isChecked());
        QSignalSpy restarts(w.menu.get(), &ViewMenu::restartRequested);
        QString question;
        const auto user = answerModals([&](QWidget *box) {
            question = static_cast<QMessageBox *>(box)->text();
            click(box, restart ? QMessageBox::Yes : QMessageBox::No);
        });
        w.menu->languageAction("EN")->trigger();
        QCOMPARE(readAll(ini), QByteArray("[Ver]\r\nCEO=EN\r\nOri=1\r\n[info]\r\nCO=\xD6\xD0\xCE\xC4\r\n"));
        QVERIFY(question.contains("重新启动"));
        QCOMPARE(restarts.size(), restart ? 1 : 0);
    }

    void timeStampsAreOffUntilSwitchedOn()
    {
        QTemporaryDir dir;
        ViewWindow w(dir.path(), "EN");
        QVERIFY(!w.menu->timeStampsAction()->isChecked());
        w.presenter->log("Send:7B 94 00 00 7C");
        w.menu->timeStampsAction()->trigger();
        w.presenter->log("Receive(HEX):7B 91");
        const QStringList lines = w.log->toPlainText().split('\n');
        QCOMPARE(lines.first(), QString("Send:7B 94 00 00 7C"));
        QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d Receive\\(HEX\\):7B 91$").match(lines.last()).hasMatch(),
                 qPrintable(lines.last()));
    }

    // "Save log..." writes the log as UTF-8 text; a folder that is not there says so.
    void saveLogWritesTheLog()
    {
        QTemporaryDir dir;
        ViewWindow w(dir.path(), "EN");
        w.presenter->log("Send:7B 94 00 00 7C");
        w.presenter->log("成功保存参数文件：a.ini");
        QString target = dir.filePath("traffic.txt");
        QString error;
        const auto user = answerModals([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                error = box->text();
                click(box, QMessageBox::Ok);
            }
        });
        w.presenter->chosen = target;
        w.menu->saveLogAction()->trigger();
        QCOMPARE(QString::fromUtf8(readAll(target)), QString("Send:7B 94 00 00 7C\n成功保存参数文件：a.ini"));
        QVERIFY(w.presenter->status(2).endsWith(target));
        target = dir.filePath("missing/traffic.txt");
        w.presenter->chosen = target;
        w.menu->saveLogAction()->trigger();
        QTRY_COMPARE(error, "Unable to write to " + target);
        w.presenter->chosen.reset(); // cancelled: nothing written, nothing said
        error.clear();
        w.menu->saveLogAction()->trigger();
        QTest::qWait(100);
        QVERIFY(error.isEmpty());
    }

    // A log memo written as "old text + new line" (the communication window's) keeps
    // following its end, and stays where the user scrolled it.
    void memoLogKeepsItsPlace()
    {
        QPlainTextEdit memo;
        memo.resize(300, 120);
        WidgetForm form;
        form.bind("Memo1", &memo);
        memo.show();
        QString text;
        for (int i = 0; i < 60; ++i)
            form.setText("Memo1", text += QString("line %1\r\n").arg(i));
        QScrollBar *bar = memo.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        bar->setValue(3);
        form.setText("Memo1", text += "one more\r\n");
        QCOMPARE(bar->value(), 3);
        QCOMPARE(form.text("Memo1"), text);
    }

    void qtOwnTextsFollowTheChineseInterface()
    {
        QVERIFY(!InstallQtTranslations("EN"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
        QVERIFY(InstallQtTranslations("CN"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("取消"));
    }

    void aboutBoxAndIcon_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Chinese") << "CN";
        QTest::newRow("English") << "EN";
    }
    void aboutBoxAndIcon()
    {
        QFETCH(QString, language);
        Session s;
        s.UiLanguage = language;
        s.ConfigPath = "Network";
        QApplication::setWindowIcon(QIcon(":/icons/dtu-setting-256.png"));
        QVERIFY(!QApplication::windowIcon().isNull());
        TForm1 w(s);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(50);
        w.findChild<QAction *>("N8")->trigger();
        auto *about = w.findChild<AboutBox *>();
        QVERIFY(about);
        QTRY_VERIFY(about->isVisible());
        QStringList values;
        for (int i = 0; i < 4; ++i)
            values << about->findChild<QLabel *>(QStringLiteral("AboutValue%1").arg(i))->text();
        QVERIFY(values[0].startsWith(s.AppVersion) && values[0].contains(DTU_VERSION));
        QCOMPARE(values[1], s.AppDate);
        QVERIFY(!values[2].isEmpty());
        QVERIFY(values[3].contains("href="));

        const QString dir = qEnvironmentVariable("DTU_SNAPSHOT_DIR");
        if (!dir.isEmpty()) {
            const QString tag = language == "EN" ? "en" : "zh";
            w.grab().save(QStringLiteral("%1/main-window-%2.png").arg(dir, tag));
            about->grab().save(QStringLiteral("%1/about-%2.png").arg(dir, tag));
        }
        about->accept();
    }
};

QTEST_MAIN(TestDesktopGui)
#include "test_desktop_gui.moc"
