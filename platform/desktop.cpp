#include "platform/desktop.h"

#include "platform/drawing_module.h"

#include <QCoreApplication>

namespace {
DesktopSizeProvider injectedProvider = nullptr;
}

DesktopSize PrimaryDesktopSize()
{
    if (injectedProvider)
        return injectedProvider();
    // Only a GUI application has screens; asking by class name keeps QtGui
    // out of a command-line run. Whoever made that application loaded the module.
    const QCoreApplication *application = QCoreApplication::instance();
    if (application == nullptr || !application->inherits("QGuiApplication"))
        return {};
    const DrawingModuleTable *module = DrawingModule();
    return module ? module->screenDesktopSize() : DesktopSize{};
}

void SetDesktopSizeProvider(DesktopSizeProvider provider)
{
    injectedProvider = provider;
}
