#include "platform/qtgui/gui_application.h"

#include "platform/desktop.h"
#include "platform/qtgui/font_configuration.h"
#include "platform/qtgui/screen_size.h"

#include <QGuiApplication>

namespace {

QtMessageHandler previousHandler = nullptr;

// Start-up notes of the offscreen platform (a missing XDG_RUNTIME_DIR, say)
// would land among the console's own lines; only serious messages pass.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool EnsureGuiApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        // The platform is chosen by argument, which wins over QT_QPA_PLATFORM.
        static int argc = 3;
        static char program[] = "morvale";
        static char platformSwitch[] = "-platform";
        static char platformName[] = "offscreen";
        static char *argv[] = {program, platformSwitch, platformName, nullptr};
        // The font configuration is read beside the application's start; a
        // font waits for it (LoadFont).
        StartReadingFontConfiguration();
        previousHandler = qInstallMessageHandler(StartupMessageHandler);
        // Lives until the process ends: fonts and glyph caches refer to it.
        new QGuiApplication(argc, argv);
        qInstallMessageHandler(previousHandler);
        FontDatabaseMayBeFilled();
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    SetScreenSizeQuery(ScreenDesktopSize);
    return true;
}
