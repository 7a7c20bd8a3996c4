/*
 * Checks the application's type before asking Qt for the primary screen, so a console-only or
 * absent application gives a zero size.
 */
#include "platform/qtgui/screen_size.h"

#include <QGuiApplication>
#include <QScreen>

DesktopSize ScreenDesktopSize()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->size();
    return {size.width(), size.height()};
}
