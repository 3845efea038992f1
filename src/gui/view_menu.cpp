/*
 * Builds the View menu and carries out its actions. The two language items form an exclusive
 * group. Choosing one writes the setting through SaveUiLanguage and, if the user agrees, emits
 * restartRequested; the running interface keeps its language. Time stamps are passed straight to
 * the presenter, and Save Log writes the presenter's log text through QSaveFile.
 */
#include "gui/view_menu.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/text/desktop_texts.h"
#include "gui/gui_presenter.h"
#include <QActionGroup>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>

using namespace DesktopTexts;

ViewMenu::ViewMenu(Session &session, GuiPresenter &presenter, QMainWindow *window, QAction *before)
    : QObject(window), session_(session), presenter_(presenter), window_(window)
{
    // Any language other than EN counts as Chinese, both for the menu texts and for the checked
    // item.
    const bool chinese = session.UiLanguage != QLatin1String("EN");
    auto *menu = new QMenu(ViewMenuTitle.pick(chinese), window);
    menu->setObjectName(QStringLiteral("ViewMenu"));
    window->menuBar()->insertMenu(before, menu);

    QMenu *language = menu->addMenu(LanguageMenu.pick(chinese));
    auto *group = new QActionGroup(language);
    chinese_ = language->addAction(Chinese.pick(chinese));
    english_ = language->addAction(English.pick(chinese));
    for (QAction *a : {chinese_, english_}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    (chinese ? chinese_ : english_)->setChecked(true);
    connect(chinese_, &QAction::triggered, this, [this] { chooseLanguage(QStringLiteral("CN")); });
    connect(english_, &QAction::triggered, this, [this] { chooseLanguage(QStringLiteral("EN")); });

    menu->addSeparator();
    timeStamps_ = menu->addAction(TimeStamps.pick(chinese));
    timeStamps_->setCheckable(true);
    connect(timeStamps_, &QAction::toggled, this, [this](bool on) { presenter_.setTimeStamps(on); });
    saveLog_ = menu->addAction(SaveLog.pick(chinese));
    saveLog_->setShortcut(QKeySequence::Save);
    connect(saveLog_, &QAction::triggered, this, &ViewMenu::saveLog);
}

QAction *ViewMenu::languageAction(const QString &language) const
{
    return language == QLatin1String("EN") ? english_ : chinese_;
}

void ViewMenu::chooseLanguage(const QString &language)
{
    const bool chinese = session_.UiLanguage != QLatin1String("EN");
    const QString shown = chinese ? QStringLiteral("CN") : QStringLiteral("EN");
    // shown comes from the session, which this method never changes. Picking the running language
    // returns without writing anything, even after another language has been saved.
    if (language == shown)
        return;
    QString error;
    if (!SaveUiLanguage(session_.ConfigDir, language, &error)) {
        // The action group has already moved the check, so on failure it is put back on the
        // running language.
        languageAction(shown)->setChecked(true);
        presenter_.error(error);
        return;
    }
    // Declining leaves the saved setting in place, to take effect at the next start.
    if (presenter_.ask(RestartForLanguage.pick(chinese)))
        emit restartRequested();
}

void ViewMenu::saveLog()
{
    const bool chinese = session_.UiLanguage != QLatin1String("EN");
    const auto name = presenter_.chooseSaveFile({SaveLogTitle.pick(chinese), LogFilter.pick(chinese),
                                                 session_.ConfigDir, QStringLiteral("txt")});
    // No name, or an empty one, means the dialog was cancelled.
    if (!name || name->isEmpty())
        return;
    QSaveFile file(*name);
    const QByteArray bytes = presenter_.logText().toUtf8();
    // QSaveFile replaces the target only on commit, so a failed or short write leaves any existing
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        presenter_.error(LogNotSaved.pick(chinese) + QDir::toNativeSeparators(*name));
        return;
    }
    presenter_.setStatus(2, LogSaved.pick(chinese) + QDir::toNativeSeparators(*name));
}
