// Our Targa reader against FreeImage's loader: the same bitmap, field for
// field and byte for byte, for every fixture and every kind, packing and
// origin the check accepts.
#include "engine/records/bitmap_memory.h"
#include "engine/targa/grey_alpha.h"
#include "engine/targa/targa_check.h"
#include "support/same_bitmap.h"
#include "support/targa_files.h"
#include "support/targa_reference.h"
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

// Loads the file with our reader: the difference from the plain reference
// reading, and from FreeImage's bitmap where FreeImage reads the file as the
// format defines it; "refused" when the check refuses it.
std::string ReaderDifference(const QByteArray &file, bool *comparedWithFreeImage = nullptr)
{
    TargaLayout layout;
    if (!CheckTargaMemory(Bytes(file), file.size(), &layout))
        return "refused";
    FIBITMAP *ours = LoadCheckedTargaMemory(Bytes(file), file.size()).bitmap;
    ReleaseFileMemory();
    if (!ours)
        return "our reader failed";
    std::string difference = PictureDifference(
        BitmapPixels(ours), ReferenceTargaPixels(Bytes(file), file.size(), layout), layout.width);
    const bool freeImage = !IsGreyAlphaTarga(layout) && FreeImageReadsTargaAlike(Bytes(file), file.size(), layout);
    if (comparedWithFreeImage)
        *comparedWithFreeImage = freeImage;
    if (difference.empty() && freeImage) {
        FIBITMAP *theirs = FreeImageLoad(file);
        difference = BitmapDifference(ours, theirs);
        FreeImage_Unload(theirs);
    }
    FreeImage_Unload(ours);
    return difference;
}

TEST(TargaReadTest, EveryFixtureTheCheckAcceptsReadsAsTheFormatDefinesAndAsFreeImageWhereItReadsAlike)
{
    int compared = 0;
    int read = 0;
    QDirIterator files(TestDataPath(QString()), {QStringLiteral("*.tga")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        bool withFreeImage = false;
        const std::string difference = ReaderDifference(ReadBytes(path), &withFreeImage);
        if (difference == "refused")
            continue;
        EXPECT_EQ(difference, "") << path.toStdString();
        ++read;
        compared += withFreeImage ? 1 : 0;
    }
    EXPECT_GE(compared, 30);
    EXPECT_GT(read, compared);
}

TEST(TargaReadTest, EveryKindPackingAndOriginLoadsAsTheFormatDefinesAndAsFreeImageWhereItReadsAlike)
{
    const TargaKind kinds[] = {
        {"grey", 3, 8, 0, 0, 0},
        {"mapped, 16-bit map", 1, 8, 16, 0, 0},
        {"mapped, 24-bit map from index 5", 1, 8, 24, 5, 0},
        {"mapped, 32-bit map", 1, 8, 32, 0, 8},
        {"mapped, 15-bit map", 1, 8, 15, 0, 0},
        {"mapped, 15-bit map from index 40", 1, 8, 15, 40, 0},
        {"grey with a colour map", 3, 8, 24, 0, 0},
        {"16-bit with a colour map", 2, 16, 16, 0, 1},
        {"24-bit with a colour map", 2, 24, 24, 0, 0},
        {"32-bit with a 32-bit colour map", 2, 32, 32, 0, 8},
        {"15-bit", 2, 15, 0, 0, 0},
        {"16-bit", 2, 16, 0, 0, 1},
        {"24-bit", 2, 24, 0, 0, 0},
        {"32-bit", 2, 32, 0, 0, 8},
    };
    const struct {
        TargaPacking packing;
        const char *what;
    } packings[] = {{TargaPacking::Raw, "raw"}, {TargaPacking::ShortRuns, "RLE"},
                    {TargaPacking::LongRuns, "RLE over many rows"}};
    for (const TargaKind &kind : kinds)
        for (const auto &packing : packings)
            for (const int origin : {0x00, 0x10, 0x20, 0x30})
                for (const bool stamp : {false, true}) {
                    SCOPED_TRACE(std::string(kind.what) + ", " + packing.what + ", origin " + std::to_string(origin)
                                 + (stamp ? ", stamp" : ""));
                    // Odd widths leave padding at the end of the bitmap's lines; packets
                    // over many rows need a taller picture.
                    const int height = packing.packing == TargaPacking::LongRuns ? 60 : 5;
                    EXPECT_EQ(ReaderDifference(MakeTarga(kind, packing.packing, origin, 7, height, stamp)), "");
                }
}

TEST(TargaReadTest, AStampCutShortByTheFooterLoadsBlankWhereItHasNoBytes)
{
    // A 3 x 3 stamp of which the footer leaves 6 bytes: two of its three rows.
    QByteArray file = MakeTarga({"grey", 3, 8, 0, 0, 0}, TargaPacking::Raw, 0, 4, 4, false);
    const uint32_t extensionOffset = uint32_t(file.size());
    QByteArray extension(495, '\0');
    extension.replace(486, 4, Dword(extensionOffset + 495));
    file += extension + "\x03\x03" "abcdef";
    file += Dword(extensionOffset) + Dword(0) + QByteArray("TRUEVISION-XFILE.", 18);
    FIBITMAP *ours = LoadCheckedTargaMemory(Bytes(file), file.size()).bitmap;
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
