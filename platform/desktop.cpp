#include "platform/desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
DesktopSizeProvider injectedProvider = nullptr;
}

DesktopSize PrimaryDesktopSize()
{
    if (injectedProvider)
        return injectedProvider();
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->size();
    return {size.width(), size.height()};
}

void SetDesktopSizeProvider(DesktopSizeProvider provider)
{
    injectedProvider = provider;
}
