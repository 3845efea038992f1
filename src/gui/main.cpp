/*
 * Starts the GUI: reads the settings from the current directory into a session, sets the code page
 * and Qt translations from them, builds the main window, routes Unix termination signals to its
 * close, and loads the window icon only after the first paint.
 */
#include "app/settings.h"
#include "gui/after_first_paint.h"
#include "gui/first_paint_exit.h"
#include "gui/main_window.h"
#include "gui/qt_translations.h"
#include <QIcon>
#include "platform/text_codec.h"
#include "platform/unix_signals.h"
#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Larkway Software"));

    Session session;
    // Settings are read from the working directory, not from where the program lies.
    session.ConfigDir = QDir::currentPath();
    LoadSettings(session.ConfigDir, session);
    // The code page and translations are set before the window is built, so its texts use them.
    TextCodec::setCodePage(session.CodePage.toLatin1());
    InstallQtTranslations(session.UiLanguage);
    QGuiApplication::setDesktopFileName(QStringLiteral("dtu-setting"));

    TForm1 window(session);
    UnixSignals unixSignals;
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, &window, &TForm1::closeFromSignal);
    // Decoding the icon loads the image readers: after the window is on screen.
    AfterFirstPaint::run(window, [] { QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/dtu-setting-256.png"))); });
    // Installed before show, so the window is visible when its zero timer checks and the first
    // paint is caught.
    ExitAfterFirstPaintIfAsked(window);
    window.show();
    return app.exec();
}
