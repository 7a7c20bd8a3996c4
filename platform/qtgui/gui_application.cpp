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

bool EnsureApplication(bool readFonts)
{
    if (QCoreApplication::instance() == nullptr) {
        // The platform is chosen by argument, which wins over QT_QPA_PLATFORM.
        static int argc = 3;
        static char program[] = "morvale";
        static char platformSwitch[] = "-platform";
        static char platformName[] = "offscreen";
        static char *argv[] = {program, platformSwitch, platformName, nullptr};
        // For a font, the font configuration is read beside the
        // application's start; the font waits for it (LoadFont).
        if (readFonts)
            StartReadingFontConfiguration();
        previousHandler = qInstallMessageHandler(StartupMessageHandler);
        // Lives until the process ends: fonts and glyph caches refer to it.
        new QGuiApplication(argc, argv);
        qInstallMessageHandler(previousHandler);
        if (readFonts)
            FontDatabaseMayBeFilled();
    }
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return false;
    SetScreenSizeQuery(ScreenDesktopSize);
    return true;
}

} // namespace

bool EnsureGuiApplication()
{
    return EnsureApplication(false);
}

bool EnsureFontApplication()
{
    return EnsureApplication(true);
}
