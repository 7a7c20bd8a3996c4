/*
 * Converts colours between six-digit hex texts and channel values, and rounds doubles.
 */
#include "engine/stages/colour_helpers.h"

#include <cmath>

namespace {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Value of a two-digit hex pair, read up to the first non-digit.
int HexPair(const QString &text, int from)
{
    // "1G" gives 1, "G1" gives 0 and "1F" gives 1 * 16 + 15 = 31.
    int value = 0;
    for (int i = from; i < from + 2; ++i) {
        const int digit = HexDigit(text.at(i));
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

RgbaColour HexToColor(const QString &text)
{
    // The length check also keeps HexPair's text.at calls within the text.
    if (text.size() != 6)
        return {0, 0, 0, 255};
    return {HexPair(text, 0), HexPair(text, 2), HexPair(text, 4), 255};
}

QString ColorToHex(const RgbaColour &colour)
{
    const auto pair = [](int channel) {
        // The mask keeps each channel to two digits, and the padding turns 5 into "05", so the
        // text always has six.
        return QStringLiteral("%1").arg(channel & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    };
    return pair(colour.red) + pair(colour.green) + pair(colour.blue);
}

RgbaColour HexToRgba(const QString &text, int alpha)
{
    RgbaColour colour = HexToColor(text);
    colour.alpha = qBound(0, alpha, 255);
    return colour;
}

double RoundHalfAway(double x)
{
    // 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) = -3.
    return x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}
