// Colour texts (six hexadecimal digits RRGGBB) and the rounding used by the stages.
#pragma once

#include <QString>

// Channels 0..255.
struct RgbaColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    bool operator==(const RgbaColour &) const = default;
};

// Red, green and blue from a six-character text; any other length gives black.
// Each pair is read up to its first character that is no hex digit.
RgbaColour HexToColor(const QString &text);

// Red, green and blue as six upper-case hex digits (alpha is not written).
QString ColorToHex(const RgbaColour &colour);

// HexToColor with the given alpha (0..255).
RgbaColour HexToRgba(const QString &text, int alpha);

// Rounds halves away from zero: floor(x + 0.5) above zero, ceil(x - 0.5) otherwise.
double RoundHalfAway(double x);
