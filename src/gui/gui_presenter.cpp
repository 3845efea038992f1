/*
 * Shows the Presenter's output in the main window: three status-bar panels, the log memo bounded
 * by MaxLogChars, and message boxes queued so that one is open at a time. message enqueues a box
 * and opens it only when none is open; each box's finished handler clears openBox_ and, through a
 * queued call, opens the next. Every dialog that needs an answer first runs waitForBoxes, which
 * turns local event loops until the queue is empty and no box is open, then opens its own modal
 * dialog.
 */
#include "gui/gui_presenter.h"
#include <QFileDialog>
#include <QInputDialog>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

GuiPresenter::GuiPresenter(QWidget *window, QStatusBar *bar, QPlainTextEdit *log)
    : window_(window), log_(log)
{
    // Panels 0 and 1 get fixed widths of 250 and 300 pixels; panel 2's 0 means no fixed width and
    // stretch 1, so it takes the rest of the bar.
    const int widths[3] = {250, 300, 0};
    for (int i = 0; i < 3; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (widths[i])
            panels_[i]->setFixedWidth(widths[i]);
        bar->addWidget(panels_[i], widths[i] ? 0 : 1);
    }
}

// A panel outside 0 to 2 is ignored; "\r\n" is replaced first so that it becomes one blank, not
// two.
void GuiPresenter::setStatus(int panel, const QString &text)
{
    // A panel is one line: line breaks in a status text show as blanks.
    if (panel >= 0 && panel < 3)
        panels_[panel]->setText(QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "))
                                    .replace(QLatin1Char('\r'), QLatin1Char(' '))
                                    .replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

QString GuiPresenter::status(int panel) const
{
    return panel >= 0 && panel < 3 ? panels_[panel]->text() : QString();
}

void GuiPresenter::log(const QString &line)
{
    // A longer line keeps its first MaxLogChars characters and gains "..." before the time stamp
    // is added.
    const QString shown = line.size() > MaxLogChars ? line.left(MaxLogChars) + QStringLiteral("...") : line;
    if (timeStamps_)
        log_->appendPlainText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz ")) + shown);
    else
        log_->appendPlainText(shown);
    QTextDocument *doc = log_->document();
    // excess is how far the document is over the bound after the append.
    const int excess = doc->characterCount() - MaxLogChars;
    if (excess <= 0)
        return;
    // Whole lines go from the top until the log is back under its bound.
    QTextBlock block = doc->begin();
    int end = 0;
    // The loop never removes the last block, so the newest line always stays; end ends at the
    // start of the first kept block. Example: excess 50 with lines of block length 31 gives end 31
    // after one step and 62 after two, so two lines go.
    while (block.isValid() && block.next().isValid() && end < excess) {
        end = block.position() + block.length();
        block = block.next();
    }
    // A cursor at 0 moved to end with KeepAnchor selects everything from the top to the first kept
    // line.
    QTextCursor cursor(doc);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QString GuiPresenter::logText() const
{
    return log_->toPlainText();
}

void GuiPresenter::clearLog()
{
    log_->clear();
}

int GuiPresenter::logLineCount() const
{
    // An empty document still has one block, which is reported as 0 lines.
    return log_->document()->isEmpty() ? 0 : log_->document()->blockCount();
}

void GuiPresenter::message(Box kind, const QString &text)
{
    // A new box never covers the open one: it waits in the queue and opens after the boxes before
    // it.
    pending_.enqueue({kind, text});
    if (!openBox_)
        showNextBox();
}

void GuiPresenter::acknowledge(Box kind, const QString &text)
{
    // waitForBoxes returns only once this box and every box queued before it have closed.
    message(kind, text);
    waitForBoxes();
}

void GuiPresenter::showNextBox()
{
    if (pending_.isEmpty())
        return;
    const PendingBox next = pending_.dequeue();
    // Any kind other than Information and Warning gets the critical icon.
    const QMessageBox::Icon icon = next.kind == Box::Information ? QMessageBox::Information
        : next.kind == Box::Warning                              ? QMessageBox::Warning
                                                                 : QMessageBox::Critical;
    auto *box = new QMessageBox(icon, window_->windowTitle(), next.text, QMessageBox::Ok, window_);
    // The box is deleted on close; openBox_ is a QPointer, so it reads null once that happens.
    box->setAttribute(Qt::WA_DeleteOnClose);
    openBox_ = box;
    QObject::connect(box, &QDialog::finished, box, [this, box] {
        // Only the open box's own finish clears openBox_.
        if (openBox_ == box)
            openBox_ = nullptr;
        // After the box has gone, so that the next one never opens on top of it.
        QMetaObject::invokeMethod(
            window_, [this] { if (!openBox_) showNextBox(); }, Qt::QueuedConnection);
    });
    // open returns at once, unlike exec, so message does not hold its caller.
    box->open(); // window-modal, and the event loop goes on
}

void GuiPresenter::waitForBoxes()
{
    // Each turn opens the next queued box when none is open, then waits in a local loop for that
    // box's finished signal.
    while (openBox_ || !pending_.isEmpty()) {
        if (!openBox_)
            showNextBox();
        QEventLoop loop;
        QObject::connect(openBox_.data(), &QDialog::finished, &loop, &QEventLoop::quit);
        // Not 0: the program is ending (SIGTERM exits every loop), so nothing waits.
        if (loop.exec(QEventLoop::DialogExec) != 0)
            return;
    }
}

bool GuiPresenter::ask(const QString &question)
{
    // Waiting first keeps the question from opening while an earlier box is still on screen.
    waitForBoxes();
    return QMessageBox::question(window_, window_->windowTitle(), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> GuiPresenter::askPassword(const QString &prompt, const QString &caption)
{
    waitForBoxes();
    bool ok = false;
    const QString text = QInputDialog::getText(window_, caption.isEmpty() ? window_->windowTitle() : caption, prompt,
                                               QLineEdit::Password, QString(), &ok);
    // A cancelled dialog gives no value, distinct from an accepted empty password.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString GuiPresenter::openFileName(const QString &title, const QString &filter)
{
    waitForBoxes();
    return QFileDialog::getOpenFileName(window_, title, QString(), filter);
}

QString GuiPresenter::saveFileName(const QString &title, const QString &filter)
{
    waitForBoxes();
    return QFileDialog::getSaveFileName(window_, title, QString(), filter);
}

std::optional<QString> GuiPresenter::chooseFile(const FileDialog &d, bool save)
{
    waitForBoxes();
    // A non-empty defaultSuffix is added to a name typed without one.
    QFileDialog dialog(window_, d.title, d.directory, d.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only an existing file; saving may name a new one.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!d.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(d.defaultSuffix);
    // A rejected dialog, or one accepted with no selection, gives no value; otherwise the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> GuiPresenter::chooseOpenFile(const FileDialog &d)
{
    return chooseFile(d, false);
}

std::optional<QString> GuiPresenter::chooseSaveFile(const FileDialog &d)
{
    return chooseFile(d, true);
}
