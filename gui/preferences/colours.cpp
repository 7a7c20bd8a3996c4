/*
 * Names a colour from a fixed table or by its hex digits, and draws plain swatches for buttons and
 * list entries.
 */
#include "gui/preferences/colours.h"

#include "resources/language.h"

#include <QPixmap>

namespace {

struct NamedColour {
    const char *hex;
    const char *name;
};

// Digits must be upper case: ColorName upper-cases its argument and compares exactly.
const NamedColour NamedColours[] = {
    {"000000", "Black"}, {"C0C0C0", "Silver"}, {"808080", "Gray"},   {"FFFFFF", "White"},
    {"800000", "Maroon"}, {"FF0000", "Red"},   {"800080", "Purple"}, {"FF00FF", "Fuchsia"},
    {"008000", "Green"}, {"00FF00", "Lime"},   {"808000", "Olive"},  {"FFFF00", "Yellow"},
    {"000080", "Navy"},  {"0000FF", "Blue"},   {"008080", "Teal"},   {"00FFFF", "Aqua"},
    {"FF8000", "Orange"}, {"804000", "Brown"}, {"8000FF", "Violet"},
};

} // namespace

QString ColorName(const QString &hex)
{
    const QString upper = hex.toUpper();
    // "ff8000" becomes "FF8000" and gives the translated Orange; "123abc" has no row and ends as
    // "#123ABC" after the translated word.
    for (const NamedColour &named : NamedColours) {
        if (upper == QLatin1String(named.hex))
            return Translate(QStringLiteral("Preferences"), QLatin1String(named.name));
    }
    return Translate(QStringLiteral("Preferences"), QStringLiteral("Color")) + QStringLiteral(" #") + upper;
}

QImage MakeSwatch(int width, int height, const QColor &colour)
{
    // A new QImage has uninitialised pixels, so the fill must cover it before use.
    QImage swatch(width, height, QImage::Format_RGB888);
    swatch.fill(colour);
    return swatch;
}

QIcon SwatchIcon(int width, int height, const QColor &colour)
{
    return QIcon(QPixmap::fromImage(MakeSwatch(width, height, colour)));
}
