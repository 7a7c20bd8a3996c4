// Rotation, resize and flips on small synthetic bitmaps.
#include "engine/stages/transforms.h"
#include "pipeline_support.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so settings written in one test don't
// reach the next. The stages are given run, and t is a reference into it, which is why a write to
// t is enough to configure a stage. run has to be declared before t, because members are
// initialised in declaration order and t binds to a part of run.
class TransformsTest : public ::testing::Test {
protected:
    RunRecord run = JpegRun();
    TransformSettings &t = run.settings.TransformSettings;
};

struct Size {
    int width;
    int height;
};

Size SizeOf(FIBITMAP *bitmap)
{
    // FreeImage returns unsigned sizes; as int they compare with the signed expected values in the
    // tables without sign warnings.
    return {int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap))};
}

TEST(ScaledDimensionTest, PixelsPercentAndUnknownUnits)
{
    // Pixels passes the value through and ignores the current size. The halves pin rounding to
    // even: 50.5 must go down and 151.5 up, so neither truncation nor rounding halves upwards
    // would pass. A unit that is neither of the two gives 0.
    struct { int value; SizeUnit unit; int current; int expected; } cases[] = {
        {640, SizeUnit::Pixels, 101, 640},
        {50, SizeUnit::Percent, 101, 50},    // 50.5 goes to the even neighbour
        {150, SizeUnit::Percent, 101, 152},  // 151.5 likewise
        {50, SizeUnit::Percent, 103, 52},    // 51.5
        {33, SizeUnit::Percent, 300, 99},
        {10, SizeUnit(7), 300, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScaledDimension(c.value, c.unit, c.current), c.expected)
            << c.value << " of " << c.current;
}

TEST(ResizeFilterTest, AlgorithmCodesMapToFreeImageFilters)
{
    EXPECT_EQ(ResizeFilter(ImageResizeAlgorithm::Box), FILTER_BOX);
    EXPECT_EQ(ResizeFilter(ImageResizeAlgorithm::Bilinear), FILTER_BILINEAR);
    EXPECT_EQ(ResizeFilter(ImageResizeAlgorithm::BSpline), FILTER_BSPLINE);
    EXPECT_EQ(ResizeFilter(ImageResizeAlgorithm::Bicubic), FILTER_BICUBIC);
    EXPECT_EQ(ResizeFilter(ImageResizeAlgorithm::CatmullRom), FILTER_CATMULLROM);
    EXPECT_EQ(ResizeFilter(ImageResizeAlgorithm::Lanczos), FILTER_LANCZOS3);
    // A code that matches none of the six above falls back to bicubic instead of failing.
    EXPECT_EQ(ResizeFilter(ImageResizeAlgorithm(9)), FILTER_BICUBIC);
}

TEST_F(TransformsTest, ResizeSizes)
{
    // With keepAspect the longer source side takes its target and the other is derived, so the
    // 999s must have no effect: 300 x 200 to width 200 gives 200 * 200 / 300 = 133. For 200 x 32
    // to width 1 the derived height of 0.16 is held at 1. LargeImages resizes once one side
    // exceeds its target, even if the other side then grows: 1000 x 300 becomes 800 x 600. A zero
    // or negative target leaves the size alone.
    struct {
        Size source;
        Size target;
        bool keepAspect;
        ImageResizeType type;
        Size expected;
    } cases[] = {
        {{300, 200}, {200, 999}, true, ImageResizeType::AllImages, {200, 133}},
        {{200, 500}, {999, 100}, true, ImageResizeType::AllImages, {40, 100}},
        {{1000, 500}, {800, 800}, true, ImageResizeType::AllImages, {800, 400}},
        {{500, 1000}, {800, 800}, true, ImageResizeType::AllImages, {400, 800}},
        {{50, 50}, {20, 90}, true, ImageResizeType::AllImages, {20, 20}},  // square is wide
        {{200, 32}, {1, 999}, true, ImageResizeType::AllImages, {1, 1}},   // derived side kept
        {{32, 200}, {999, 1}, true, ImageResizeType::AllImages, {1, 1}},
        {{640, 480}, {800, 600}, false, ImageResizeType::LargeImages, {640, 480}},
        {{1000, 300}, {800, 600}, false, ImageResizeType::LargeImages, {800, 600}},
        {{640, 480}, {800, 600}, false, ImageResizeType::AllImages, {800, 600}},
        {{640, 480}, {0, 600}, false, ImageResizeType::AllImages, {640, 480}},
        {{640, 480}, {800, -1}, false, ImageResizeType::AllImages, {640, 480}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source.width << "x" << c.source.height << " to "
                                        << c.target.width << "x" << c.target.height);
        t.doImageResize = 1;
        t.imageWidth = c.target.width;
        t.imageHeight = c.target.height;
        t.imageWidthUnit = t.imageHeightUnit = SizeUnit::Pixels;
        t.keepAspectRatio = c.keepAspect;
        t.imageResizeType = c.type;
        FIBITMAP *bitmap = FreeImage_Allocate(c.source.width, c.source.height, 24);
        // The stage takes over bitmap. It may hand back the same pointer, as in the rows that keep
        // their size, so only result is used and unloaded from here on.
        FIBITMAP *result = ResizeStage(bitmap, c.source.width, c.source.height, run);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(SizeOf(result).width, c.expected.width);
        EXPECT_EQ(SizeOf(result).height, c.expected.height);
        FreeImage_Unload(result);
    }
}

// The checks compare pointers, not pixels: a stage with nothing to do must return its input, not
// an equal copy. One 8-bit bitmap goes through all the calls, so it also shows any change made in
// place.
TEST_F(TransformsTest, StagesThatDoNothingReturnTheSameBitmap)
{
    FIBITMAP *bitmap = MakeGradient(16, 8, 8);
    t.doImageResize = 1;
    t.imageWidth = 16;
    t.imageHeight = 8;
    EXPECT_EQ(ResizeStage(bitmap, 16, 8, run), bitmap);  // target equals the size
    t.doImageResize = 0;
    // The target now differs from the size, so it is the switch alone that keeps the bitmap.
    t.imageWidth = 4;
    EXPECT_EQ(ResizeStage(bitmap, 16, 8, run), bitmap);
    t.doImageRotation = 1;
    // Angles outside a single turn are not wrapped into it: 450 is not taken as 90, nor -90 as
    // 270.
    for (int angle : {0, 360, -90, 450}) {
        t.imageRotation = angle;
        EXPECT_EQ(RotateStage(bitmap, run), bitmap) << angle;  // not even widened
    }
    t.doImageRotation = 0;
    t.imageRotation = 90;
    EXPECT_EQ(RotateStage(bitmap, run), bitmap);
    EXPECT_EQ(RotateStage(nullptr, run), nullptr);
    EXPECT_EQ(ResizeStage(nullptr, 0, 0, run), nullptr);
    // There is no result to compare; the check is that the call returns at all.
    FlipStage(nullptr, run);
    EXPECT_EQ(FreeImage_GetBPP(bitmap), 8u);
    FreeImage_Unload(bitmap);
}

// Covers a quarter turn, where the sides swap, and a slanted one, where the box has corners the
// picture doesn't reach. The colour FF8000 has three different channel values, so a swap of red
// and blue would show.
TEST_F(TransformsTest, SimpleRotationWidensAndTurnsWithTheBackgroundColour)
{
    t.doImageRotation = 1;
    t.imageRotationType = ImageRotationType::Simple;
    t.imageRotationBackColor = QStringLiteral("FF8000");

    t.imageRotation = 90;
    // The 8-bit gradient is passed without keeping a pointer, since the stage takes it over. It
    // comes back with 24 bits, and 16 x 8 becomes 8 x 16.
    FIBITMAP *turned = RotateStage(MakeGradient(16, 8, 8), run);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(turned), 24u);
    EXPECT_EQ(SizeOf(turned).width, 8);
    EXPECT_EQ(SizeOf(turned).height, 16);
    FreeImage_Unload(turned);

    t.imageRotation = 45;
    FIBITMAP *tilted = RotateStage(MakeGradient(16, 16, 24), run);
    ASSERT_NE(tilted, nullptr);
    const RGBQUAD corner = PixelOf(tilted, 0, 0);  // uncovered by the picture
    EXPECT_EQ(corner.rgbRed, 0xFF);
    EXPECT_EQ(corner.rgbGreen, 0x80);
    EXPECT_EQ(corner.rgbBlue, 0x00);
    FreeImage_Unload(tilted);
}

// Advanced rotation keeps the 32 bits of its input, while an unknown type widens 8 bits to 24 as a
// real turn would but leaves the picture upright.
TEST_F(TransformsTest, AdvancedAndUnknownRotationTypes)
{
    t.doImageRotation = 1;
    t.imageRotation = 90;
    t.imageRotationType = ImageRotationType::Advanced;
    FIBITMAP *advanced = RotateStage(MakeGradient(16, 16, 32), run);
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(advanced), 32u);
    EXPECT_EQ(SizeOf(advanced).width, 16);  // turned about its centre, size kept
    FreeImage_Unload(advanced);

    t.imageRotationType = ImageRotationType(5);
    FIBITMAP *source = MakeGradient(16, 8, 8);
    // RotateStage takes over the bitmap it is given, so it gets a copy and source stays valid for
    // the pixel comparison below.
    FIBITMAP *copy = FreeImage_Clone(source);
    FIBITMAP *widened = RotateStage(copy, run);
    ASSERT_NE(widened, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(widened), 24u);
    EXPECT_EQ(SizeOf(widened).width, 16);  // not turned
    EXPECT_EQ(PixelOf(widened, 15, 0).rgbRed, PixelOf(source, 15, 0).rgbRed);
    FreeImage_Unload(widened);
    FreeImage_Unload(source);
}

TEST_F(TransformsTest, BothFlipsTurnThePictureBy180Degrees)
{
    FIBITMAP *flipped = MakeGradient(5, 3, 24);
    // This has to come before FlipStage, which changes flipped in place; afterwards there would be
    // no unflipped picture left to turn.
    FIBITMAP *turned = FreeImage_Rotate(flipped, 180, nullptr);
    t.doImageFlipHorizontal = 1;
    t.doImageFlipVertical = 1;
    FlipStage(flipped, run);
    EXPECT_GE(ColourPsnr(flipped, turned), 99.0);
    // Checks the result without relying on FreeImage's own rotation. The gradient rises by 8 per
    // pixel, red along x and green along y, so the far corner of a 5 x 3 picture, x = 4 and y = 2,
    // brings red 32 and green 16 to the origin.
    EXPECT_EQ(PixelOf(flipped, 0, 0).rgbRed, 4 * 8);
    EXPECT_EQ(PixelOf(flipped, 0, 0).rgbGreen, 2 * 8);
    FreeImage_Unload(flipped);
    FreeImage_Unload(turned);
}

TEST_F(TransformsTest, SingleFlipsMirrorOneAxis)
{
    FIBITMAP *bitmap = MakeGradient(5, 3, 24);
    t.doImageFlipHorizontal = 1;
    FlipStage(bitmap, run);
    EXPECT_EQ(PixelOf(bitmap, 0, 0).rgbRed, 4 * 8);
    EXPECT_EQ(PixelOf(bitmap, 0, 0).rgbGreen, 0);
    // The second flip works on the already mirrored bitmap. Red stays at 32 from the first flip
    // while green goes from 0 to 16, which shows that the vertical flip leaves the columns alone.
    t.doImageFlipHorizontal = 0;
    t.doImageFlipVertical = 1;
    FlipStage(bitmap, run);
    EXPECT_EQ(PixelOf(bitmap, 0, 0).rgbRed, 4 * 8);
    EXPECT_EQ(PixelOf(bitmap, 0, 0).rgbGreen, 2 * 8);
    FreeImage_Unload(bitmap);
}

} // namespace
