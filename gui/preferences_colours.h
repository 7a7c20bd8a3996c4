// Colour names and swatches of the preferences window's colour rows.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// The translated name of one of the named colours, else "Color #" and the
// upper-cased digits ("Color #1A2B3C").
QString ColorName(const QString &hex);

// A new 24-bit image of the size filled with the colour.
QImage MakeSwatch(int width, int height, const QColor &colour);
