// Colour texts and the rounding helper.
#include "engine/stages/colour_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourHelpersTest, HexToColorReadsRedGreenBlue)
{
    struct { const char *text; int red, green, blue; } cases[] = {
        {"FF8000", 255, 128, 0},
        {"0a1B2c", 10, 27, 44},   // either case
        {"FFFFF", 0, 0, 0},       // not six characters: black
        {"FFFFFFF", 0, 0, 0},
        {"", 0, 0, 0},
        {"1G2H3I", 1, 2, 3},      // each pair stops at its first non-digit
        {"G1FFFF", 0, 255, 255},
    };
    // Alpha is checked for the malformed texts too: a text that cannot be read gives opaque black,
    // not a transparent colour.
    for (const auto &c : cases) {
        const RgbaColour colour = HexToColor(QString::fromLatin1(c.text));
        EXPECT_EQ(colour.red, c.red) << c.text;
        EXPECT_EQ(colour.green, c.green) << c.text;
        EXPECT_EQ(colour.blue, c.blue) << c.text;
        EXPECT_EQ(colour.alpha, 255) << c.text;
    }
}

TEST(ColourHelpersTest, ColorToHexWritesSixUpperCaseDigits)
{
    // The alpha is not written, and small values are padded: 1, 2, 3 become "010203".
    EXPECT_EQ(ColorToHex({255, 128, 0, 255}), QStringLiteral("FF8000"));
    EXPECT_EQ(ColorToHex({1, 2, 3, 0}), QStringLiteral("010203"));
    // A round trip keeps the value but not the case of the letters.
    EXPECT_EQ(ColorToHex(HexToColor(QStringLiteral("0a1b2c"))), QStringLiteral("0A1B2C"));
}

TEST(ColourHelpersTest, HexToRgbaKeepsTheAlpha)
{
    // An unreadable colour turns black but keeps the alpha asked for. Alphas outside 0 to 255 are
    // clamped, so 300 gives 255 and -4 gives 0.
    EXPECT_EQ(HexToRgba(QStringLiteral("102030"), 77), (RgbaColour{0x10, 0x20, 0x30, 77}));
    EXPECT_EQ(HexToRgba(QStringLiteral("bad"), 128), (RgbaColour{0, 0, 0, 128}));
    EXPECT_EQ(HexToRgba(QStringLiteral("102030"), 300).alpha, 255);
    EXPECT_EQ(HexToRgba(QStringLiteral("102030"), -4).alpha, 0);
}

TEST(ColourHelpersTest, RoundHalfAwayFromZero)
{
    // The halves tell this rule from its neighbours: rounding to even would turn 2.5 into 2, and
    // adding a half and rounding down would turn -2.5 into -2.
    struct { double x; double expected; } cases[] = {
        {0.5, 1}, {1.5, 2}, {2.5, 3}, {133.33, 133}, {-0.5, -1}, {-2.5, -3}, {-2.4, -2}, {0, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfAway(c.x), c.expected) << c.x;
}

} // namespace
