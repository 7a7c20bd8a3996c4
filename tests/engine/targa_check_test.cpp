// The structural Targa check and the grey+alpha decoder on synthetic files.
#include "engine/targa/grey_alpha.h"
#include "engine/targa/targa_check.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// The defaults describe a consistent raw picture of 2 by 2 pixels at 24 bits, without ID field or
// colour map. A case changes only the fields it is about, so a refusal can be traced to them.
struct Header {
    int idLength = 0;
    int mapType = 0;
    int type = 2;
    int mapFirst = 0;
    int mapLength = 0;
    int mapBits = 0;
    int width = 2;
    int height = 2;
    int depth = 24;
    int descriptor = 0;
};

// Writes the 18 header bytes, followed by whatever the case supplies as ID field, map, pixels and
// footer. Nothing is checked for consistency, which lets the cases build broken files.
QByteArray Targa(const Header &h, const QByteArray &rest)
{
    QByteArray bytes(18, '\0');
    // Stores a 16-bit field with its low byte first, so 250 becomes fa 00. Bytes 8 to 11, the
    // picture's origin coordinates, are not written and stay zero.
    auto word = [&bytes](int at, int value) {
        bytes[at] = char(value & 0xff);
        bytes[at + 1] = char(value >> 8);
    };
    bytes[0] = char(h.idLength);
    bytes[1] = char(h.mapType);
    bytes[2] = char(h.type);
    word(3, h.mapFirst);
    word(5, h.mapLength);
    bytes[7] = char(h.mapBits);
    word(12, h.width);
    word(14, h.height);
    bytes[16] = char(h.depth);
    bytes[17] = char(h.descriptor);
    return bytes + rest;
}

// Builds the 26-byte footer: the extension offset with its low byte first, a developer offset of
// zero, and the signature.
QByteArray Footer(uint32_t extensionOffset)
{
    QByteArray footer(8, '\0');
    for (int i = 0; i < 4; ++i)
        footer[i] = char(extensionOffset >> (8 * i));
    // The length 18 takes in the literal's terminating zero, which is part of the signature; the
    // visible text has 17 characters.
    return footer + QByteArray("TRUEVISION-XFILE.", 18);
}

bool Passes(const QByteArray &bytes)
{
    return CheckTargaMemory(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size(),
                            nullptr);
}

// The run-length encoded types lie 8 above the raw ones: 1, 2 and 3 become 9, 10 and 11. The
// header is taken by value, so the caller's copy keeps its type.
Header Rle(Header h)
{
    h.type += 8;
    return h;
}

TEST(TargaCheckTest, AcceptsConsistentAndRefusesInconsistentFiles)
{
    const QByteArray pixels(12, 'x');       // 2 x 2 x 3 bytes
    const QByteArray greyPixels(4, 'x');
    Header grey;
    grey.type = 3;
    grey.depth = 8;
    Header mapped;
    mapped.type = 1;
    mapped.depth = 8;
    mapped.mapType = 1;
    // Two entries of 24 bits take 6 bytes, which have to stand between the header and the pixels.
    mapped.mapLength = 2;
    mapped.mapBits = 24;
    Header withId;
    withId.idLength = 5;
    Header greyAlpha = grey;
    // 16 bits for each pixel: one grey byte and one alpha byte, the latter declared by the 8 in
    // the descriptor.
    greyAlpha.depth = 16;
    greyAlpha.descriptor = 8;
    Header greyNoAlpha = greyAlpha;
    greyNoAlpha.descriptor = 0;
    Header mapPastIndexRange = mapped;
    // 250 + 7 = 257, one entry more than an 8-bit index can reach. The case supplies all 21 map
    // bytes, so only the range can be the cause of a refusal.
    mapPastIndexRange.mapFirst = 250;
    mapPastIndexRange.mapLength = 7;
    Header mappedWithoutMap = mapped;
    mappedWithoutMap.mapType = 0;
    Header zeroWidth;
    zeroWidth.width = 0;
    Header badType;
    badType.type = 4;
    Header greyDepth24 = grey;
    greyDepth24.depth = 24;
    Header mapTypeTwo;
    mapTypeTwo.mapType = 2;
    Header trueColourWithMap;
    trueColourWithMap.mapType = 1;
    trueColourWithMap.mapLength = 1;
    trueColourWithMap.mapBits = 24;
    Header greyAlphaWithMap = greyAlpha;
    greyAlphaWithMap.mapType = 1;
    greyAlphaWithMap.mapLength = 1;
    greyAlphaWithMap.mapBits = 24;
    Header mapped15 = mapped;
    // A 15-bit entry still takes two whole bytes, so this map of two entries needs 4 bytes.
    mapped15.mapBits = 15;
    Header tallGrey = grey;
    tallGrey.width = 1;
    // 128 pixels in one column is the most that a single packet can hold, so the packet 0xff spans
    // 128 rows.
    tallGrey.height = 128;
    Header tallGreyAlpha = greyAlpha;
    tallGreyAlpha.width = 1;
    tallGreyAlpha.height = 128;

    // A packet byte holds the count less one, with the top bit set for a run: 0x82 is 3 equal
    // pixels and 0x80 is 1, which together fill the 2 by 2 picture, while 0x84 would put 5 pixels
    // into 4. Some literals are split because a hex escape would otherwise swallow following
    // letters such as "abc" as digits. The extension offset 30 is the 18-byte header plus 12 pixel
    // bytes, exactly where the 495 extension bytes start.
    struct { const char *what; QByteArray file; bool passes; } cases[] = {
        {"raw truecolour", Targa({}, pixels), true},
        {"raw truecolour, ID field", Targa(withId, "12345" + pixels), true},
        {"raw grey", Targa(grey, greyPixels), true},
        {"grey+alpha", Targa(greyAlpha, QByteArray(8, 'x')), true},
        {"colour-mapped", Targa(mapped, QByteArray(6, 'm') + greyPixels), true},
        {"RLE packets across rows", Targa(Rle({}), "\x82" "abc" "\x80" "def"), true},
        {"raw packets across rows", Targa(Rle({}), QByteArray("\x02") + "abcdefghi" + "\x80" "xyz"), true},
        {"footer without extension", Targa({}, pixels + Footer(0)), true},
        {"footer with extension inside", Targa({}, pixels + QByteArray(495, '\0') + Footer(30)), true},
        {"header only", Targa({}, {}), false},
        {"short header", QByteArray(17, '\0'), false},
        {"pixels one byte short", Targa({}, pixels.left(11)), false},
        {"ID field past the end", Targa(withId, "123"), false},
        {"colour map past the end", Targa(mapped, QByteArray(5, 'm')), false},
        {"map entries past index 255", Targa(mapPastIndexRange, QByteArray(21, 'm') + greyPixels), false},
        {"colour-mapped without a map", Targa(mappedWithoutMap, greyPixels), false},
        {"map type 2", Targa(mapTypeTwo, pixels), false},
        {"zero width", Targa(zeroWidth, pixels), false},
        {"image type 4", Targa(badType, pixels), false},
        {"grey at 24 bits", Targa(greyDepth24, pixels), false},
        {"16-bit grey without alpha bits", Targa(greyNoAlpha, QByteArray(8, 'x')), false},
        {"RLE packet past the last pixel", Targa(Rle({}), "\x84" "abc"), false},
        {"RLE data ends early", Targa(Rle({}), "\x81" "abc" "\x01" "de"), false},
        {"footer with extension outside", Targa({}, pixels + Footer(4000)), false},
        // Packets may run across any number of rows, as the format's first
        // edition allowed; a map that a true-colour file carries is skipped.
        {"RLE packet over 128 rows", Targa(Rle(tallGrey), "\xff" "x"), true},
        {"RLE data under a packet per row", Targa(Rle({}), "\x83" "abc"), true},
        {"true colour with a colour map", Targa(trueColourWithMap, "mmm" + pixels), true},
        {"RLE true colour with a colour map", Targa(Rle(trueColourWithMap), "mmm" "\x81" "abc" "\x81" "def"), true},
        {"true colour with a colour map past the end", Targa(trueColourWithMap, "mm"), false},
        {"grey+alpha with a colour map", Targa(greyAlphaWithMap, "mmm" + QByteArray(8, 'x')), true},
        {"15-bit colour map", Targa(mapped15, QByteArray(4, 'm') + greyPixels), true},
        {"15-bit colour map, RLE", Targa(Rle(mapped15), QByteArray(4, 'm') + QByteArray("\x81\1\x81\0", 4)), true},
        {"15-bit colour map one byte short", Targa(mapped15, QByteArray(3, 'm')), false},
        {"grey+alpha RLE packet over 128 rows", Targa(Rle(tallGreyAlpha), "\xff" "xa"), true},
        // Found by fuzzing: a footer overlapping the header; FreeImage reads past the end.
        {"footer inside a short file",
         QByteArray("\0\0\x0b\0\0\0\0\0\0\0\0\0\x02\0\x02\0\x08\0\x02\xff\xff\0\0\0\0"
                    "TRUEVISION-XFILE.", 43),
         false},
    };
    // A non-fatal check, so one run reports each case that goes wrong by its description.
    for (const auto &c : cases)
        EXPECT_EQ(Passes(c.file), c.passes) << c.what;
}

TEST(GreyAlphaTest, DecodesGreyBytesIntoPlaceForEveryOrigin)
{
    // File order pixels (grey, alpha): 10, 20 / 30, 40.
    const QByteArray pairs("\x0a\xff\x14\xff\x1e\x00\x28\x80", 8);
    // The expected values follow from the origin. With 0x08 the first row in the file, 10 and 20,
    // is the bottom one, so the top row reads 30, 40. With 0x18 each row is also mirrored, giving
    // 40, 30 on top and 20 at the bottom left.
    struct { int descriptor; int topLeft; int topRight; int bottomLeft; } cases[] = {
        {0x08, 30, 40, 10},  // bottom-left origin
        {0x28, 10, 20, 30},  // top-left
        {0x18, 40, 30, 20},  // bottom-right
        {0x38, 20, 10, 40},  // top-right
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.descriptor);
        Header h;
        h.type = 3;
        h.depth = 16;
        h.descriptor = c.descriptor;
        // The same pixels go in raw and as one raw packet, whose header 0x03 announces 4 pixels.
        // The packet therefore runs across both rows of the picture.
        for (const QByteArray &file : {Targa(h, pairs), Targa(Rle(h), "\x03" + pairs)}) {
            const auto *data = reinterpret_cast<const uint8_t *>(file.constData());
            FIBITMAP *bitmap = LoadCheckedTargaMemory(data, file.size()).bitmap;
            // Fatal, because the calls below would read through a null bitmap.
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(FreeImage_GetBPP(bitmap), 8u);
            // The bitmap must report a grey scale in which 0 is black, so the stored bytes can be
            // compared directly as grey values.
            EXPECT_EQ(FreeImage_GetColorType(bitmap), FIC_MINISBLACK);
            EXPECT_EQ(FreeImage_GetScanLine(bitmap, 1)[0], c.topLeft);
            EXPECT_EQ(FreeImage_GetScanLine(bitmap, 1)[1], c.topRight);
            EXPECT_EQ(FreeImage_GetScanLine(bitmap, 0)[0], c.bottomLeft);
            FreeImage_Unload(bitmap);
        }
    }
}

} // namespace
