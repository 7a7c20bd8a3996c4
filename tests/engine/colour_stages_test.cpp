// Brightness/contrast/gamma/invert, greyscale and threshold stages.
#include "engine/stages/colour_stages.h"
#include "pipeline_support.h"

#include <gtest/gtest.h>

namespace {

// a refers into run, so a value set through it is what the stages read when they are given run.
// run must stay declared before it.
class ColourStagesTest : public ::testing::Test {
protected:
    RunRecord run = JpegRun();
    AdjustmentSettings &a = run.settings.AdjustmentSettings;

    void SetUp() override
    {
        // Neutral values, so that a test sees only the adjustment it sets itself.
        a.imageBrightness = 0;
        a.imageContrast = 0;
        a.imageGamma = 1.0f;
        a.imageInvert = 0;
    }
};

TEST_F(ColourStagesTest, ClearedFlagsAndNullPassThrough)
{
    FIBITMAP *bitmap = MakeGradient(8, 8, 24);
    // A stage that is switched off hands back the very bitmap it got, so one bitmap can go through
    // all three and is unloaded once. The second half switches the stages on, to show that null is
    // passed along rather than processed.
    a.doImageColorCorrection = a.doImageGreyscale = a.doImageThreshold = 0;
    EXPECT_EQ(ColourAdjustStage(bitmap, run), bitmap);
    EXPECT_EQ(GreyscaleStage(bitmap, run), bitmap);
    EXPECT_EQ(ThresholdStage(bitmap, run), bitmap);
    a.doImageColorCorrection = a.doImageGreyscale = a.doImageThreshold = 1;
    EXPECT_EQ(ColourAdjustStage(nullptr, run), nullptr);
    EXPECT_EQ(GreyscaleStage(nullptr, run), nullptr);
    EXPECT_EQ(ThresholdStage(nullptr, run), nullptr);
    FreeImage_Unload(bitmap);
}

TEST_F(ColourStagesTest, NeutralAdjustmentLeavesPixelsAndInvertFlipsThem)
{
    // The stage changes its bitmap in place, so the comparison needs an untouched copy.
    FIBITMAP *reference = MakeGradient(8, 8, 24);
    FIBITMAP *bitmap = FreeImage_Clone(reference);
    a.doImageColorCorrection = 1;
    EXPECT_EQ(ColourAdjustStage(bitmap, run), bitmap);  // in place
    EXPECT_GE(ColourPsnr(bitmap, reference), 99.0);

    a.imageInvert = 1;
    bitmap = ColourAdjustStage(bitmap, run);
    const RGBQUAD pixel = PixelOf(bitmap, 3, 2);
    // The gradient holds 8 * x in red, 8 * y in green and 100 in blue. At (3, 2) that is 24, 16,
    // 100, which inverts to 231, 239, 155.
    EXPECT_EQ(pixel.rgbRed, 255 - 3 * 8);
    EXPECT_EQ(pixel.rgbGreen, 255 - 2 * 8);
    EXPECT_EQ(pixel.rgbBlue, 255 - 100);
    FreeImage_Unload(bitmap);
    FreeImage_Unload(reference);
}

TEST_F(ColourStagesTest, AdjustmentWidensOnlyOutside8To32Bits)
{
    a.doImageColorCorrection = 1;
    // Without a real adjustment, the unchanged 16-bit picture below would prove nothing.
    a.imageBrightness = 50;
    FIBITMAP *mono = FreeImage_Allocate(8, 8, 1);
    // Widening replaces the 1-bit bitmap and the stage disposes of the old one, so mono must not
    // be used or unloaded afterwards.
    FIBITMAP *widened = ColourAdjustStage(mono, run);
    ASSERT_NE(widened, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(widened), 24u);
    FreeImage_Unload(widened);

    // 16 bits reach the adjustment, which leaves such a bitmap as it is.
    FIBITMAP *reference = MakeGradient(8, 8, 16);
    FIBITMAP *sixteen = FreeImage_Clone(reference);
    EXPECT_EQ(ColourAdjustStage(sixteen, run), sixteen);
    EXPECT_EQ(FreeImage_GetBPP(sixteen), 16u);
    EXPECT_GE(ColourPsnr(sixteen, reference), 99.0);
    FreeImage_Unload(sixteen);
    FreeImage_Unload(reference);
}

TEST_F(ColourStagesTest, AllThreeStagesGiveOneBit)
{
    a.doImageColorCorrection = a.doImageGreyscale = a.doImageThreshold = 1;
    a.imageThreshold = 128;
    // The stages run in this order, each taking over the bitmap of the one before, so only the
    // last result is unloaded. The depth goes from 24 bits to 8 and then to 1.
    FIBITMAP *bitmap = ColourAdjustStage(MakeGradient(8, 8, 24), run);
    bitmap = GreyscaleStage(bitmap, run);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(bitmap), 8u);
    EXPECT_EQ(FreeImage_GetColorType(bitmap), FIC_MINISBLACK);
    bitmap = ThresholdStage(bitmap, run);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(bitmap), 1u);
    FreeImage_Unload(bitmap);
}

TEST_F(ColourStagesTest, GreyscaleOfGreyIsEqual)
{
    a.doImageGreyscale = 1;
    FIBITMAP *grey = MakeGradient(8, 8, 8);
    // The stage gets a clone, because it takes over its argument and grey is still needed for the
    // comparison.
    FIBITMAP *result = GreyscaleStage(FreeImage_Clone(grey), run);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(result), 8u);
    EXPECT_GE(ColourPsnr(result, grey), 99.0);
    FreeImage_Unload(result);
    FreeImage_Unload(grey);
}

TEST_F(ColourStagesTest, ThresholdExtremes)
{
    a.doImageThreshold = 1;
    // The gradient's largest component is its blue of 100, so at level 255 none of the 8 * 8 = 64
    // pixels turns white, while at level 0 even the darkest does.
    struct { int level; int white; } cases[] = {{0, 64}, {255, 0}};
    for (const auto &c : cases) {
        a.imageThreshold = c.level;
        FIBITMAP *result = ThresholdStage(MakeGradient(8, 8, 24), run);
        ASSERT_NE(result, nullptr);
        int white = 0;
        // Red alone is enough to count by, since a thresholded pixel is either black or white.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                white += PixelOf(result, x, y).rgbRed == 255;
        EXPECT_EQ(white, c.white) << c.level;
        FreeImage_Unload(result);
    }
}

} // namespace
