// Output depth choice, depth conversions and save flags.
#include "engine/records/job_record.h"
#include "engine/stages/bit_depth.h"
#include "engine/output/saving.h"
#include "pipeline_support.h"

#include <gtest/gtest.h>

namespace {

class BitDepthTest : public ::testing::Test {
protected:
    RunRecord run = JpegRun();
    FileJobRecord job = FirstFileJob(run.job);
};

TEST_F(BitDepthTest, AutoBppPicksTheSmallestDepthThatHolds)
{
    // A depth the format cannot hold moves to one it can: 16 bits become 24 for a JPEG, while 32
    // drop to 24 and 64-bit PNG input to 48. GIF ends at 8 bits whatever was loaded, and an
    // unknown extension gives 0, meaning no depth.
    struct { const char *extension; int loaded; int expected; } cases[] = {
        {"jpg", 1, 8}, {"jpg", 8, 8}, {"jpg", 16, 24}, {"jpg", 24, 24}, {"jpg", 32, 24},
        {"png", 16, 24}, {"png", 64, 48}, {"png", 4, 4}, {"gif", 24, 8},
        {"nope", 24, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AutoBpp(QString::fromLatin1(c.extension), c.loaded), c.expected)
            << c.extension << " " << c.loaded;
}

TEST_F(BitDepthTest, AutomaticDepthFollowsTheDepthAsLoaded)
{
    // The expectations below hold only while the depth is chosen automatically, so the fixture's
    // default is confirmed first.
    ASSERT_TRUE(run.job.autoBpp);
    // A 24-bit file made 1-bit by the threshold stage goes back to 24 bits.
    job.inputBpp = 24;
    // SetBitDepth takes over the bitmap it is given, so only its result is unloaded. The bitmap
    // has 1 bit here, yet job.inputBpp = 24 decides.
    FIBITMAP *result = SetBitDepth(FreeImage_Allocate(8, 8, 1), run.job, job);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(job.outputBpp, 24);
    EXPECT_EQ(FreeImage_GetBPP(result), 24u);
    FreeImage_Unload(result);

    // An 8-bit file widened by a stage becomes 8-bit grey for a JPEG.
    job.inputBpp = 8;
    // The bitmap arrives with 24 bits, but the 8 recorded at loading wins. The colour type is
    // checked as well, because an 8-bit picture could also be a palette one.
    result = SetBitDepth(MakeGradient(8, 8, 24), run.job, job);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(job.outputBpp, 8);
    EXPECT_EQ(FreeImage_GetBPP(result), 8u);
    EXPECT_EQ(FreeImage_GetColorType(result), FIC_MINISBLACK);
    FreeImage_Unload(result);
}

TEST_F(BitDepthTest, EqualDepthIsNotCopiedAndUnknownDepthFails)
{
    // With automatic choice off, run.job.outputBpp is the target depth.
    run.job.autoBpp = 0;
    run.job.outputBpp = 24;
    FIBITMAP *bitmap = MakeGradient(4, 4, 24);
    // The same pointer comes back, so the bitmap is still alive for the next call. That call fails
    // and unloads it, which is why this test has no unload of its own.
    EXPECT_EQ(SetBitDepth(bitmap, run.job, job), bitmap);
    run.job.outputBpp = 12;
    EXPECT_EQ(SetBitDepth(bitmap, run.job, job), nullptr);  // unloads what it was given
    EXPECT_EQ(SetBitDepth(nullptr, run.job, job), nullptr);
}

TEST_F(BitDepthTest, FixedDepthsByExtension)
{
    // At 8 bits the extension decides the kind of picture: grey for "jpg", a palette for "png".
    // The source is the same 24-bit gradient in each case.
    struct {
        const char *extension;
        int target;
        unsigned depth;
        FREE_IMAGE_COLOR_TYPE colour;
    } cases[] = {
        {"png", 1, 1, FIC_MINISBLACK}, {"png", 4, 4, FIC_PALETTE},
        {"jpg", 8, 8, FIC_MINISBLACK}, {"png", 8, 8, FIC_PALETTE},
        {"tga", 16, 16, FIC_RGB},      {"bmp", 16, 16, FIC_RGB},
        {"png", 32, 32, FIC_RGB}, {"png", 48, 48, FIC_RGB},
        {"tiff", 96, 96, FIC_RGB},
    };
    run.job.autoBpp = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.extension << " " << c.target);
        run.job.conversionType = QString::fromLatin1(c.extension);
        run.job.outputBpp = c.target;
        FIBITMAP *result = SetBitDepth(MakeGradient(8, 8, 24), run.job, job);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(FreeImage_GetBPP(result), c.depth);
        EXPECT_EQ(FreeImage_GetColorType(result), c.colour);
        // Each round hands over a new gradient and gets one bitmap back, so one unload per round
        // balances it.
        FreeImage_Unload(result);
    }
}

TEST_F(BitDepthTest, SixteenBitLayoutDependsOnTheFormat)
{
    run.job.autoBpp = 0;
    run.job.outputBpp = 16;
    // Both layouts report 16 bits per pixel, so only the green mask tells them apart: five bits of
    // green in 555, six in 565.
    struct { const char *extension; unsigned greenMask; } cases[] = {
        {"tga", FI16_555_GREEN_MASK}, {"ico", FI16_555_GREEN_MASK}, {"bmp", FI16_565_GREEN_MASK}};
    for (const auto &c : cases) {
        run.job.conversionType = QString::fromLatin1(c.extension);
        FIBITMAP *result = SetBitDepth(MakeGradient(4, 4, 24), run.job, job);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(FreeImage_GetGreenMask(result), c.greenMask) << c.extension;
        FreeImage_Unload(result);
    }
}

TEST_F(BitDepthTest, SaveFlagsPerExtension)
{
    // The settings build up through the test: a value set for one check stays for the later ones
    // unless it is set again, so moving a line can change the results after it.
    OutputSettings &o = run.settings.OutputSettings;
    EXPECT_EQ(SaveFlags(QStringLiteral("jpg"), run.settings), 95 | JPEG_SUBSAMPLING_444);  // the defaults
    o.jpgQuality = 100;
    o.jpgSaveAs = JpgSaveAs::Progressive;
    // Chroma is still the default, so its 0x10000 remains beside the new quality and the
    // progressive bit 0x2000.
    EXPECT_EQ(SaveFlags(QStringLiteral("jpg"), run.settings), 100 | 0x10000 | 0x2000);
    o.jpgChroma = JpgChroma::High;
    o.jpgSaveAs = JpgSaveAs::Simple;
    EXPECT_EQ(SaveFlags(QStringLiteral("jpg"), run.settings), 100 | 0x1000 | 0x40000);
    // A chroma value outside the enumeration adds no bit, leaving the quality and the optimized
    // bit 0x20000.
    o.jpgChroma = JpgChroma(9);
    o.jpgSaveAs = JpgSaveAs::Optimized;
    EXPECT_EQ(SaveFlags(QStringLiteral("jpg"), run.settings), 100 | 0x20000);

    o.pngCompression = PngCompression::None;
    o.pngInterlaced = 1;
    EXPECT_EQ(SaveFlags(QStringLiteral("png"), run.settings), 0x100 | 0x200);
    // A compression level is passed as the number itself, and with interlacing off nothing is
    // added to the 9.
    o.pngCompression = PngCompression::Zlib9;
    o.pngInterlaced = 0;
    EXPECT_EQ(SaveFlags(QStringLiteral("png"), run.settings), 9);
    o.tiffCompression = TiffCompression::Lzw;
    o.tiffColorModel = TiffColorModel::Cmyk;
    EXPECT_EQ(SaveFlags(QStringLiteral("tiff"), run.settings), 0x4000 | 1);
    // Neither the unknown compression nor the Lab colour model contributes a bit, so the earlier
    // 0x4000 | 1 falls back to 0.
    o.tiffCompression = TiffCompression(20);
    o.tiffColorModel = TiffColorModel::Lab;
    EXPECT_EQ(SaveFlags(QStringLiteral("tiff"), run.settings), 0);
    o.exrCompression = ExrCompression::B44;
    EXPECT_EQ(SaveFlags(QStringLiteral("exr"), run.settings), 32);
    o.bmpCompression = BmpCompression::Rle;
    EXPECT_EQ(SaveFlags(QStringLiteral("bmp"), run.settings), 1);
    o.tgaCompression = TgaCompression::Rle;
    EXPECT_EQ(SaveFlags(QStringLiteral("tga"), run.settings), 2);
    EXPECT_EQ(SaveFlags(QStringLiteral("jxr"), run.settings), 100);
    EXPECT_EQ(SaveFlags(QStringLiteral("webp"), run.settings), 0x100);
    EXPECT_EQ(SaveFlags(QStringLiteral("gif"), run.settings), 0);
}

} // namespace
