#include "gui/windowed_mode.h"

#include "gui/main_window.h"
#include "gui/open_with.h"
#include "gui/preferences/window.h"
#include "gui/preview_window.h"
#include "gui/quit_requests.h"
#include "gui/small_window_commands.h"
#include "platform/console.h"
#include "platform/desktop.h"
#include "platform/qtgui/font_configuration.h"
#include "platform/qtgui/screen_size.h"

#include <QApplication>

#include <cstdlib>

namespace {

// While the application connects to its display, Qt's own notes are held
// back and its fatal "no platform plugin" message becomes our one error line.
void ConnectMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type != QtFatalMsg)
        return;
    ConsoleError(QStringLiteral("Error: Cannot open a display for the window."));
    ReleaseConsole();
    std::_Exit(1);
}

} // namespace

bool StartWindowedApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        // Read beside the application's connection to the display and the
        // rest of the start; the windows wait for it before their first text.
        StartReadingFontConfiguration();
        static int argc = 1;
        static char program[] = "morvale";
        static char *argv[] = {program, nullptr};
        const QtMessageHandler previous = qInstallMessageHandler(ConnectMessageHandler);
        // Ties the window to its menu entry (the Wayland app id, the dock's icon).
        QGuiApplication::setDesktopFileName(QStringLiteral(MORVALE_DESKTOP_ID));
        // Lives until the process ends, like the windows and fonts that use it.
        new QApplication(argc, argv);
        qInstallMessageHandler(previous);
        FontDatabaseMayBeFilled();
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    SetScreenSizeQuery(ScreenDesktopSize);
    return true;
}

void RunWindowedMode()
{
    // The other windows register the actions of their commands here, in
    // SecondaryWindows (gui/commands.h), before the main window is built.
    RegisterPreferencesWindow();
    RegisterPreviewWindow();
    RegisterSmallWindows();
    // Before the first question (the scheduled update check's): a logout
    // ends the run at any moment with the settings saved.
    WatchQuitRequests();
    CreateMainWindow();
    FinishMainWindow();
    OpenStartFileAndListen();
    RunEventLoop();
}
