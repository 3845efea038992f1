// Keyboard, mouse, paste, drop and input method on the real widgets: navigation keys
// leave filtered fields, the wheel changes only focused lists, and the typing limits
// and key filters hold for every way text enters a field.
#include "app/text/field_hints.h"
#include "gui/main_window.h"
#include "gui/network_dialogs.h"
#include "pages/page_controls.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <QtTest>

namespace {
std::unique_ptr<TForm1> shownWindow(Session &s, const QString &language = "EN")
{
    s.ConfigPath = "Network"; // no start-up box on top of the window
    s.UiLanguage = language;
    auto w = std::make_unique<TForm1>(s);
    w->show();
    w->activateWindow();
    return w;
}

QString text(QWidget *field)
{
    if (auto *e = qobject_cast<QLineEdit *>(field))
        return e->text();
    return static_cast<QPlainTextEdit *>(field)->toPlainText();
}

void setText(QWidget *field, const QString &t)
{
    if (auto *e = qobject_cast<QLineEdit *>(field))
        return e->setText(t);
    static_cast<QPlainTextEdit *>(field)->setPlainText(t);
}

void drop(QWidget *field, const QString &t)
{
    QMimeData data;
    data.setText(t);
    QWidget *target = field;
    if (auto *m = qobject_cast<QPlainTextEdit *>(field))
        target = m->viewport();
    const QPointF at(target->width() - 2, target->height() / 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
}

void commit(QWidget *field, const QString &t)
{
    QInputMethodEvent event;
    event.setCommitString(t);
    QApplication::sendEvent(field, &event);
}

// A wheel turn of one notch over the middle of the widget, as the window system sends it.
void wheel(QWidget *w, int notches)
{
    const QPointF at(w->width() / 2, w->height() / 2);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
} // namespace

class TestInputRulesGui : public QObject {
    Q_OBJECT
private slots:
    // Every field with a key filter, on the pages and in the options dialog, lets
    // Tab and Shift+Tab move on; nothing is typed into the field.
    void tabLeavesEveryFilteredField()
    {
        Session s;
        auto w = shownWindow(s);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QStringList checked;
        for (const PageTable &page : ParameterPages())
            for (const ControlRow &r : page.rows) {
                if (r.filter == KeyFilter::None)
                    continue;
                QWidget *field = w->form().widget(r.name);
                if (!field->isEnabled() || !r.visible)
                    continue;
                for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
                    w->form().setFocus(r.name);
                    QTRY_VERIFY2(field->hasFocus(), qPrintable(r.name));
                    setText(field, "12");
                    QTest::keyClick(field, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                    QVERIFY2(!field->hasFocus(), qPrintable(r.name));
                    QCOMPARE(text(field), QString("12"));
                }
                checked << r.name;
            }
        QVERIFY(checked.contains("Edit1") && checked.contains("Edit20") && checked.contains("Edit89"));

        w->findChild<QAction *>("N17")->trigger(); // built on first use
        auto *options = w->findChild<TForm_options *>();
        QVERIFY(options);
        QVERIFY(QTest::qWaitForWindowActive(options));
        for (const char *name : {"Edit5", "Edit6", "Edit7", "Edit8"}) {
            QWidget *field = options->form().widget(name);
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_Tab);
            QVERIFY2(!field->hasFocus(), name);
        }
        options->reject();
    }

    // Esc closes the options dialog while its ID field has the focus.
    void escapeClosesTheDialogFromAFilteredField()
    {
        Session s;
        auto w = shownWindow(s);
        w->findChild<QAction *>("N17")->trigger(); // built on first use
        auto *options = w->findChild<TForm_options *>();
        QVERIFY(options);
        QVERIFY(QTest::qWaitForWindowActive(options));
        QWidget *id = options->form().widget("Edit5");
        id->setFocus();
        QTRY_VERIFY(id->hasFocus());
        QTest::keyClick(id, Qt::Key_Escape);
        QTRY_VERIFY(!options->isVisible());
    }

    void tabInAMemoMovesTheFocus()
    {
        Session s;
        auto w = shownWindow(s);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        for (const char *name : {"Memo3", "Memo2"}) {
            QWidget *memo = w->form().widget(name);
            w->form().setFocus(name);
            QTRY_VERIFY(memo->hasFocus());
            QTest::keyClicks(memo, "ab");
            QTest::keyClick(memo, Qt::Key_Tab);
            QVERIFY2(!memo->hasFocus(), name);
            QCOMPARE(text(memo), QString("ab"));
        }
    }

    // Scrolling a page over a list or a time box changes nothing (the window system's
    // wheel then goes on to the page, which a synthetic event cannot show).
    // With the focus in the list, the wheel chooses as it always did.
    void wheelChangesOnlyAFocusedList()
    {
        Session s;
        auto w = shownWindow(s);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        auto *qos = static_cast<QComboBox *>(w->form().widget("ComboBox35"));
        w->form().setFocus("Edit90");
        QTRY_VERIFY(w->form().widget("Edit90")->hasFocus());
        qos->setCurrentIndex(0);
        wheel(qos, 1);
        QCOMPARE(qos->currentIndex(), 0);
        QVERIFY(!qos->hasFocus()); // nor did the wheel take the focus

        auto *protocol = static_cast<QComboBox *>(w->form().widget("ComboBox6"));
        protocol->setCurrentIndex(0);
        wheel(protocol, -1);
        QCOMPARE(protocol->currentIndex(), 0);

        w->form().setText("PageControl1", "TabSheet9");
        auto *time = static_cast<QTimeEdit *>(w->form().widget("DateTimePicker1"));
        const QTime before = time->time();
        wheel(time, 1);
        QCOMPARE(time->time(), before);

        protocol->setFocus();
        QTRY_VERIFY(protocol->hasFocus());
        wheel(protocol, -1);
        QCOMPARE(protocol->currentIndex(), 1);
    }

    // Text entering by paste, drop or input method: refused whole when it breaks the
    // filter, cut at the limit when too long; the limit is the table's.
    void pastedDroppedAndComposedTextObeyTheRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("entering");
        QTest::addColumn<QString>("after");
        const QString hundred = QString("x").repeated(100);
        QTest::newRow("too long") << "Edit90" << "" << hundred << QString("x").repeated(64);
        QTest::newRow("too long after kept text") << "Edit90" << "abc" << hundred << "abc" + QString("x").repeated(61);
        QTest::newRow("letters in digits") << "Edit1" << "12" << "34a5" << "12";
        QTest::newRow("plus in digits") << "Edit1" << "12" << "+86" << "12";
        QTest::newRow("plus where allowed") << "Edit_11" << "" << "+8613900000000" << "+8613900000000";
        QTest::newRow("digits cut at 11") << "Edit1" << "" << "1234567890123" << "12345678901";
        QTest::newRow("full field takes nothing") << "Edit1" << "12345678901" << "9" << "12345678901";
        QTest::newRow("memo too long") << "Memo3" << "" << hundred << QString("x").repeated(64);
        QTest::newRow("memo tab text") << "Memo4" << "a" << "b/c" << "ab/c";
    }
    void pastedDroppedAndComposedTextObeyTheRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, entering);
        QFETCH(QString, after);
        Session s;
        auto w = shownWindow(s);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QWidget *f = w->form().widget(field);
        QVERIFY(f->isEnabled());
        QCOMPARE(w->form().maxLength(field), FindControl(field)->maxLength(true));
        w->form().setFocus(field);
        QTRY_VERIFY(f->hasFocus());

        setText(f, before);
        QTest::keyClick(f, Qt::Key_End, Qt::ControlModifier);
        QApplication::clipboard()->setText(entering);
        QTest::keySequence(f, QKeySequence::Paste);
        QCOMPARE(text(f), after);

        setText(f, before);
        drop(f, entering);
        QCOMPARE(text(f), after);

        setText(f, before);
        QTest::keyClick(f, Qt::Key_End, Qt::ControlModifier);
        commit(f, entering);
        QCOMPARE(text(f), after);
    }

    // A device value longer than the limit is shown whole, and the user can still edit it down.
    void deviceValueOverTheLimitStaysWhole()
    {
        Session s;
        auto w = shownWindow(s);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->form().setText("Edit1", "123456789012345");
        QCOMPARE(w->form().text("Edit1"), QString("123456789012345"));
        w->form().setFocus("Edit1");
        QTRY_VERIFY(w->form().widget("Edit1")->hasFocus());
        QTest::keyClick(w->form().widget("Edit1"), Qt::Key_End);
        QTest::keyClick(w->form().widget("Edit1"), Qt::Key_Backspace);
        QCOMPARE(w->form().text("Edit1"), QString("12345678901234"));
        QTest::keyClick(w->form().widget("Edit1"), Qt::Key_5);
        QCOMPARE(w->form().text("Edit1"), QString("12345678901234"));
    }

    // Moving between fields shows the hint; the window coming back does not touch the log.
    void focusRegainedKeepsTheLog()
    {
        Session s;
        auto w = shownWindow(s);
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->form().setFocus("Edit2");
        QTRY_COMPARE(w->context().presenter.logLineCount(), 1);
        w->context().presenter.log("Receive(HEX):7B 91 00 05 7C");
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_VERIFY(w->form().widget("Edit2")->hasFocus());
        QCOMPARE(w->context().presenter.logLineCount(), 2);
        QTest::keyClick(w->form().widget("Edit2"), Qt::Key_Tab);
        QTRY_COMPARE(w->context().presenter.logLineCount(), 1); // a real move: the next field's hint
    }

    void everyHintedFieldHasItsHintAsTooltip()
    {
        for (const QString language : {"EN", "CN"}) {
            Session s;
            auto w = shownWindow(s, language);
            for (const FieldHintRow &h : FieldHints())
                QCOMPARE(w->form().widget(h.control)->toolTip(), FieldHint(h.control, language));
        }
    }
};

QTEST_MAIN(TestInputRulesGui)
#include "test_input_rules_gui.moc"
