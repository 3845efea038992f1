#pragma once
// The View menu: the interface language (written to Config.ini at once, taking
// effect at the restart the tool offers), time stamps on log lines (off at start)
// and saving the log to a text file.
#include <QObject>

struct Session;
class GuiPresenter;
class QAction;
class QMainWindow;

class ViewMenu : public QObject {
    Q_OBJECT
public:
    // Put in the window's menu bar before the entry `before` (nullptr: at the end).
    ViewMenu(Session &session, GuiPresenter &presenter, QMainWindow *window, QAction *before);

    QAction *languageAction(const QString &language) const;
    QAction *timeStampsAction() const { return timeStamps_; }
    QAction *saveLogAction() const { return saveLog_; }

    void chooseLanguage(const QString &language);
    void saveLog();

signals:
    // The user agreed to restart for the new language; the window closes and starts anew.
    void restartRequested();

private:
    Session &session_;
    GuiPresenter &presenter_;
    QMainWindow *window_;
    QAction *chinese_ = nullptr;
    QAction *english_ = nullptr;
    QAction *timeStamps_ = nullptr;
    QAction *saveLog_ = nullptr;
};
