// Colour names and swatches of the preferences window's colour rows.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

// The translated name of one of the named colours, else "Color #" and the
// upper-cased digits ("Color #1A2B3C").
QString ColorName(const QString &hex);

// A new 24-bit image of the size filled with the colour.
QImage MakeSwatch(int width, int height, const QColor &colour);

// MakeSwatch as an icon: 34 x 12 on the colour buttons, 16 x 16 in the lists.
QIcon SwatchIcon(int width, int height, const QColor &colour);
