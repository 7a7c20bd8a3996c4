// Where the main window opens: the placement read from config.ini, which
// another screen, another version or a hand edit may have left anywhere,
// moved so that the window can be used.
#pragma once

#include <QList>
#include <QRect>

// The title bar's height assumed before the window manager has framed the
// window.
inline constexpr int AssumedTitleBarHeight = 30;

// stored: the outer position and the inner size. The width is cut to the
// available width of the screen the window lies most on (or the nearest
// one); a window whose title bar does not lie wholly on the screens is moved
// onto that screen, as far as it fits. Nothing changes without screens.
QRect KeptOnScreens(const QRect &stored, const QList<QRect> &availableScreens);

// The same for a window that must lie wholly on the screens: its size is
// cut to the available area of that screen (the title bar included), and a
// window whose frame does not lie wholly on the screens is moved onto it.
QRect WhollyOnScreens(const QRect &stored, const QList<QRect> &availableScreens);

QList<QRect> AvailableScreenAreas();
