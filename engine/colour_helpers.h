// Colour texts (six hexadecimal digits RRGGBB) and the rounding used by the stages.
#pragma once

#include <QColor>
#include <QString>

// Red, green and blue from a six-character text; any other length gives black.
// Each pair is read up to its first character that is no hex digit.
QColor HexToColor(const QString &text);

// HexToColor with the given alpha (0..255).
QColor HexToRgba(const QString &text, int alpha);

// Rounds halves away from zero: floor(x + 0.5) above zero, ceil(x - 0.5) otherwise.
double RoundHalfAway(double x);
