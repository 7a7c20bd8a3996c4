// The product's own pictures, drawn in code: one drawing per picture name of
// the menus, toolbars and buttons, and the About banner.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Every picture name that has a drawing, in menu order.
QStringList IconNames();

// The picture of a name as a square ARGB image; sketch gives the hand-drawn
// variant. A null image for a name without a drawing.
QImage RenderIcon(const QString &name, int pixels, bool sketch);

// The application icon of the desktop menus: the Convert arrows around a
// photo on a rounded blue tile, square, at any size.
QImage RenderApplicationIcon(int pixels);

// The 360 × 40 banner at the top of the About window. Draws text, so it needs
// a QGuiApplication.
QImage RenderAboutBanner();
