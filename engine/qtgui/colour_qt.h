// Colours of the settings as the drawing layer takes them.
#pragma once

#include "engine/stages/colour_helpers.h"

#include <QColor>

inline QColor ToQColor(const RgbaColour &colour)
{
    return QColor(colour.red, colour.green, colour.blue, colour.alpha);
}

inline RgbaColour FromQColor(const QColor &colour)
{
    return {colour.red(), colour.green(), colour.blue(), colour.alpha()};
}
