// Our Targa reader against FreeImage's loader: the same bitmap, field for
// field and byte for byte, for every fixture and every kind, packing and
// origin the check accepts.
#include "engine/bitmap_memory.h"
#include "engine/grey_alpha.h"
#include "engine/targa_check.h"
#include "support/same_bitmap.h"
#include "support/test_support.h"

#include <QDirIterator>
#include <gtest/gtest.h>

namespace {

const uint8_t *Bytes(const QByteArray &file) { return reinterpret_cast<const uint8_t *>(file.constData()); }

FIBITMAP *FreeImageLoad(const QByteArray &file)
{
    FIMEMORY *memory = FreeImage_OpenMemory(const_cast<uint8_t *>(Bytes(file)), DWORD(file.size()));
    FIBITMAP *bitmap = FreeImage_LoadFromMemory(FIF_TARGA, memory, 0);
    FreeImage_CloseMemory(memory);
    return bitmap;
}

// Loads the file both ways; the difference, or "refused" when the check
// refuses it and "not FreeImage's" for a kind FreeImage does not load.
std::string ReaderDifference(const QByteArray &file)
{
    TargaLayout layout;
    if (!CheckTargaMemory(Bytes(file), file.size(), &layout))
        return "refused";
    if (IsGreyAlphaTarga(layout))
        return "not FreeImage's";
    FIBITMAP *ours = LoadCheckedTargaMemory(Bytes(file), file.size());
    TakeFileFault();
    ReleaseFileMemory();
    FIBITMAP *theirs = FreeImageLoad(file);
    std::string difference = BitmapDifference(ours, theirs);
    if (!ours)
        difference = "our reader failed";
    FreeImage_Unload(ours);
    FreeImage_Unload(theirs);
    return difference;
}

TEST(TargaReadTest, EveryFixtureTheCheckAcceptsLoadsAsFreeImageLoadsIt)
{
    int compared = 0;
    QDirIterator files(TestDataPath(QString()), {QStringLiteral("*.tga")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const std::string difference = ReaderDifference(ReadBytes(path));
        if (difference == "refused" || difference == "not FreeImage's")
            continue;
        EXPECT_EQ(difference, "") << path.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

struct Kind {
    const char *what;
    int type;        // the raw image type; RLE adds 8
    int depth;
    int mapBits;     // 0: no colour map
    int mapFirst;
    int alphaBits;
};

// Deterministic bytes that are not a pattern an off-by-one could hide in.
QByteArray Noise(int count, uint32_t seed)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 16);
    }
    return bytes;
}

// Pixels in packets of 1 to 5 that run across rows, alternately repeated and raw.
QByteArray RlePackets(const QByteArray &pixels, int pixelBytes)
{
    QByteArray packed;
    const int count = int(pixels.size()) / pixelBytes;
    for (int at = 0, run = 0; at < count; ++run) {
        const int length = std::min(1 + run % 5, count - at);
        if (run % 2 == 0) {
            packed += char(0x80 | (length - 1));
            packed += pixels.mid(at * pixelBytes, pixelBytes);
        } else {
            packed += char(length - 1);
            packed += pixels.mid(at * pixelBytes, length * pixelBytes);
        }
        at += length;
    }
    return packed;
}

QByteArray Word(int value) { return QByteArray(1, char(value & 0xff)) + char(value >> 8); }

QByteArray Dword(uint32_t value) { return Word(int(value & 0xffff)) + Word(int(value >> 16)); }

// A file of that kind; with a stamp, a Targa 2.0 extension area and a 3 x 2
// postage stamp follow the pixels.
QByteArray MakeTarga(const Kind &kind, bool rle, int origin, int width, int height, bool stamp)
{
    const int pixelBytes = (kind.depth + 7) / 8;
    const int mapLength = kind.mapBits ? 200 : 0;
    QByteArray file;
    file += char(3);  // ID field length
    file += char(kind.mapBits ? 1 : 0);
    file += char(kind.type + (rle ? 8 : 0));
    file += Word(kind.mapFirst) + Word(mapLength) + char(kind.mapBits);
    file += Word(0) + Word(0) + Word(width) + Word(height);
    file += char(kind.depth);
    file += char(origin | kind.alphaBits);
    file += "id!";
    file += Noise(mapLength * kind.mapBits / 8, 7);
    const QByteArray pixels = Noise(width * height * pixelBytes, uint32_t(kind.depth * 31 + origin));
    file += rle ? RlePackets(pixels, pixelBytes) : pixels;
    if (!stamp)
        return file;
    const int stampOffset = int(file.size());
    file += char(3) + QByteArray(1, char(2)) + Noise(3 * 2 * pixelBytes, 99);
    const int extensionOffset = int(file.size());
    QByteArray extension(495, '\0');
    extension.replace(0, 2, Word(495));
    extension.replace(486, 4, Dword(uint32_t(stampOffset)));
    file += extension;
    file += Dword(uint32_t(extensionOffset)) + Dword(0) + QByteArray("TRUEVISION-XFILE.", 18);
    return file;
}

TEST(TargaReadTest, EveryKindPackingAndOriginLoadsAsFreeImageLoadsIt)
{
    const Kind kinds[] = {
        {"grey", 3, 8, 0, 0, 0},
        {"mapped, 16-bit map", 1, 8, 16, 0, 0},
        {"mapped, 24-bit map from index 5", 1, 8, 24, 5, 0},
        {"mapped, 32-bit map", 1, 8, 32, 0, 8},
        {"15-bit", 2, 15, 0, 0, 0},
        {"16-bit", 2, 16, 0, 0, 1},
        {"24-bit", 2, 24, 0, 0, 0},
        {"32-bit", 2, 32, 0, 0, 8},
    };
    for (const Kind &kind : kinds)
        for (const bool rle : {false, true})
            for (const int origin : {0x00, 0x10, 0x20, 0x30})
                // FreeImage writes a 15-bit file's stamp past the end of its bitmap.
                for (const bool stamp : {false, kind.depth != 15}) {
                    SCOPED_TRACE(std::string(kind.what) + (rle ? ", RLE" : ", raw") + ", origin "
                                 + std::to_string(origin) + (stamp ? ", stamp" : ""));
                    // Odd widths leave padding at the end of the bitmap's lines.
                    EXPECT_EQ(ReaderDifference(MakeTarga(kind, rle, origin, 7, 5, stamp)), "");
                }
}

TEST(TargaReadTest, AStampCutShortByTheFooterLoadsBlankWhereItHasNoBytes)
{
    // A 3 x 3 stamp of which the footer leaves 6 bytes: two of its three rows.
    QByteArray file = MakeTarga({"grey", 3, 8, 0, 0, 0}, false, 0, 4, 4, false);
    const uint32_t extensionOffset = uint32_t(file.size());
    QByteArray extension(495, '\0');
    extension.replace(486, 4, Dword(extensionOffset + 495));
    file += extension + "\x03\x03" "abcdef";
    file += Dword(extensionOffset) + Dword(0) + QByteArray("TRUEVISION-XFILE.", 18);
    FIBITMAP *ours = LoadCheckedTargaMemory(Bytes(file), file.size());
    TakeFileFault();
    ReleaseFileMemory();
    ASSERT_NE(ours, nullptr);
    FIBITMAP *stamp = FreeImage_GetThumbnail(ours);
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(FreeImage_GetHeight(stamp), 3u);
    EXPECT_EQ(FreeImage_GetScanLine(stamp, 2)[0], 'a');  // the top row comes first
    EXPECT_EQ(FreeImage_GetScanLine(stamp, 1)[2], 'f');
    EXPECT_EQ(FreeImage_GetScanLine(stamp, 0)[0], 0);    // the bottom row had no bytes
    FreeImage_Unload(ours);
}

} // namespace
