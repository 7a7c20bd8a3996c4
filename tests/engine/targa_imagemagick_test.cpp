// Targa kinds that FreeImage misreads, read as ImageMagick reads them: RLE
// packets that run across rows, a 15-bit colour map, a true-colour picture
// that carries a colour map. The files are top-left ones (ImageMagick 6.9
// ignores the origin bit of bottom-left files) in tests/data/targa-kinds,
// made by the tests' Targa helper; the fuzz targets take them as seeds.
#include "engine/records/bitmap_memory.h"
#include "engine/targa/targa_check.h"
#include "support/targa_files.h"
#include "support/targa_reference.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int kTopLeft = 0x20;

const struct {
    const char *file;
    TargaKind kind;
    TargaPacking packing;
    int width;
    int height;
} kKinds[] = {
    // Maps of 256 entries: an index past a map's end has no colour of its own.
    // A true-colour file's map has one entry: ImageMagick 6.9 skips only one
    // entry of such a map, whatever its length (the reference reading in
    // targa_read_test covers longer ones).
    {"rle-across-rows-24.tga", {"24-bit", 2, 24, 0, 0, 0}, TargaPacking::LongRuns, 7, 60},
    {"rle-across-rows-mapped.tga", {"mapped, 24-bit map", 1, 8, 24, 0, 0, 256}, TargaPacking::LongRuns, 5, 80},
    {"map15.tga", {"mapped, 15-bit map", 1, 8, 15, 0, 0, 256}, TargaPacking::Raw, 9, 7},
    {"map15-rle.tga", {"mapped, 15-bit map", 1, 8, 15, 0, 0, 256}, TargaPacking::ShortRuns, 9, 7},
    {"truecolour-with-map.tga", {"24-bit with a 24-bit map", 2, 24, 24, 0, 0, 1}, TargaPacking::Raw, 9, 7},
    {"truecolour-with-map-rle.tga", {"24-bit with a 16-bit map", 2, 24, 16, 0, 0, 1}, TargaPacking::ShortRuns,
     9, 7},
};

QString ImageMagick()
{
    for (const char *program : {"/usr/bin/convert-im6.q16", "/usr/bin/convert-im6", "/usr/bin/convert"})
        if (QFileInfo(QString::fromLatin1(program)).isExecutable())
            return QString::fromLatin1(program);
    return {};
}

// ImageMagick's pixels of the file, top row first, as RGBA bytes.
QByteArray ImageMagickPixels(const QString &program, const QString &path)
{
    QProcess process;
    process.start(program, {path, "-depth", "8", "rgba:-"});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

TEST(TargaImageMagickTest, TheKindsFreeImageMisreadsAreReadAsImageMagickReadsThem)
{
    const QString program = ImageMagick();
    if (program.isEmpty())
        GTEST_SKIP() << "ImageMagick (Debian package imagemagick) is not installed";
    for (const auto &k : kKinds) {
        SCOPED_TRACE(k.file);
        const QString path = TestDataPath(QStringLiteral("targa-kinds/") + k.file);
        const QByteArray file = MakeTarga(k.kind, k.packing, kTopLeft, k.width, k.height, false);
        if (qEnvironmentVariableIsSet("MORVALE_WRITE_TARGA_KINDS"))
            WriteBytes(path, file);
        ASSERT_EQ(ReadBytes(path), file) << "the fixture is not the helper's file";

        const auto *data = reinterpret_cast<const uint8_t *>(file.constData());
        TargaLayout layout;
        ASSERT_TRUE(CheckTargaMemory(data, file.size(), &layout));
        EXPECT_FALSE(FreeImageReadsTargaAlike(data, file.size(), layout));
        FIBITMAP *ours = LoadCheckedTargaMemory(data, file.size()).bitmap;
        ReleaseFileMemory();
        ASSERT_NE(ours, nullptr);
        const std::vector<ReferencePixel> pixels = BitmapPixels(ours);
        FreeImage_Unload(ours);

        const QByteArray theirs = ImageMagickPixels(program, path);
        ASSERT_EQ(theirs.size(), qsizetype(pixels.size() * 4));
        // A 5-bit channel is widened with rounding there and as FreeImage
        // widens it here (truncating): they may differ by one.
        const int tolerance = layout.mapEntryBits == 15 || layout.mapEntryBits == 16 ? 1 : 0;
        int differing = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint8_t ours4[4] = {pixels[i].red, pixels[i].green, pixels[i].blue, pixels[i].alpha};
            for (int c = 0; c < 4; ++c)
                if (std::abs(int(ours4[c]) - int(uint8_t(theirs[qsizetype(i * 4) + c]))) > tolerance)
                    ++differing;
        }
        EXPECT_EQ(differing, 0);
    }
}
