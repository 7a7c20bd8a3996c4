#include "platform/gui_application.h"

#include <QGuiApplication>

bool EnsureGuiApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        // The platform is chosen by argument, which wins over QT_QPA_PLATFORM.
        static int argc = 3;
        static char program[] = "morvale";
        static char platformSwitch[] = "-platform";
        static char platformName[] = "offscreen";
        static char *argv[] = {program, platformSwitch, platformName, nullptr};
        // Lives until the process ends: fonts and glyph caches refer to it.
        new QGuiApplication(argc, argv);
    }
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
