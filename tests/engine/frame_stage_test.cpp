/*
 * Draws solid frames on small flat pictures with FrameStage and checks the pixels against the
 * thicknesses, colours and opacity asked for. The frame lies over the picture's outer band and the
 * size stays the same. FrameStage takes over the bitmap it is given and may return another, so the
 * tests go on with the returned one and unload that alone. Coordinates count from the top, and
 * PixelAt steps three bytes a pixel, so it suits the 24-bit result and not an 8-bit input.
 */
#include "engine/qtgui/frame_stage.h"

#include "frame_and_watermark_pixels.h"

#include <climits>
#include <cmath>

namespace {

class FrameStageTest : public DrawingStageTest {
protected:
    // Sets the four sides to one colour; a test that needs different colours overwrites them
    // afterwards. The settings are built afresh for each test by the base fixture.
    void Solid(int left, int right, int top, int bottom, const char *colour = "FF0000")
    {
        FrameSettings &f = run.settings.FrameSettings;
        f.doFrame = DoFrame::Solid;
        f.solidLeft = left;
        f.solidRight = right;
        f.solidTop = top;
        f.solidBottom = bottom;
        f.solidLeftColor = f.solidRightColor = f.solidTopColor = f.solidBottomColor = colour;
    }
};

const Rgb Grey{100, 100, 100};
const Rgb Red{255, 0, 0};

TEST_F(FrameStageTest, OpaqueFrameCoversTheOuterBandOfAnEightBitPicture)
{
    Solid(5, 5, 5, 5);
    FIBITMAP *picture = FrameStage(SolidPicture(40, 30, Grey, true), 40, 30, run).bitmap;
    // Must hold before the pixel loop, because PixelAt would misread an 8-bit row.
    ASSERT_EQ(FreeImage_GetBPP(picture), 24u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The far edges start at 40 - 5 = 35 and 30 - 5 = 25.
            const bool border = x < 5 || x >= 35 || y < 5 || y >= 25;
            ASSERT_EQ(PixelAt(picture, x, y), border ? Red : Grey) << x << "," << y;
        }
    FreeImage_Unload(picture);
}

TEST_F(FrameStageTest, OpacityBlendsTheFrameOverThePicture)
{
    Solid(3, 3, 3, 3);
    run.settings.FrameSettings.solidOpacity = 128;
    FIBITMAP *picture = FrameStage(SolidPicture(20, 20, Grey), 20, 20, run).bitmap;
    // 128 of 255 red over grey 100.
    for (const auto &[x, y] : {std::pair{0, 0}, {10, 1}, {19, 10}, {10, 19}, {2, 2}}) {
        // Red is 255 * 128/255 + 100 * 127/255, about 178; green and blue keep only the grey's
        // share, about 50. The points cover the corner, the top, right and bottom sides, and (2,
        // 2), the innermost framed pixel of a corner.
        const Rgb p = PixelAt(picture, x, y);
        EXPECT_NEAR(p[0], 178, 2) << x << "," << y;
        EXPECT_NEAR(p[1], 50, 2) << x << "," << y;
        EXPECT_NEAR(p[2], 50, 2) << x << "," << y;
    }
    EXPECT_EQ(PixelAt(picture, 3, 3), Grey);
    EXPECT_EQ(PixelAt(picture, 10, 10), Grey);
    FreeImage_Unload(picture);
}

TEST_F(FrameStageTest, CornerSquaresAreSplitOnTheirDiagonals)
{
    Solid(10, 10, 10, 10);
    FrameSettings &f = run.settings.FrameSettings;
    f.solidTopColor = "00FF00";
    f.solidRightColor = "0000FF";
    f.solidBottomColor = "FFFF00";
    f.solidLeftColor = "FF00FF";
    const Rgb top{0, 255, 0}, right{0, 0, 255}, bottom{255, 255, 0}, left{255, 0, 255};
    FIBITMAP *picture = FrameStage(SolidPicture(50, 40, Grey), 50, 40, run).bitmap;

    // Each corner square: its origin, which side the diagonal runs along
    // (falling like "\" or rising like "/"), the colour above it and below it.
    struct Corner { int x, y; bool falling; Rgb above, below; };
    // The 50 x 40 picture with 10-pixel sides has its corner squares at x 0 or 40 and y 0 or 30.
    // In the left ones the side colour lies towards the left edge, in the right ones towards the
    // right edge.
    const Corner corners[] = {
        {0, 0, true, top, left}, {40, 0, false, top, right},
        {40, 30, true, right, bottom}, {0, 30, false, left, bottom},
    };
    for (const Corner &c : corners)
        for (int v = 0; v < 10; ++v)
            for (int u = 0; u < 10; ++u) {
                // Signed distance of the pixel's centre from the diagonal, above it positive.
                const double cu = u + 0.5, cv = v + 0.5;
                // In the top left square u = 7, v = 2 gives 7.5 - 2.5 = 5, above the diagonal, so
                // the top colour. In the top right square u = 7, v = 8 gives 10 - 7.5 - 8.5 = -6,
                // below it, so the right colour. The values are whole numbers, so the test below
                // skips -1, 0 and 1.
                const double side = c.falling ? cu - cv : 10 - cu - cv;
                if (std::abs(side) < 1.5)
                    continue;   // soft edge along the diagonal
                ASSERT_EQ(PixelAt(picture, c.x + u, c.y + v), side > 0 ? c.above : c.below)
                    << c.x + u << "," << c.y + v;
            }
    // Between the corners each band has its own colour.
    EXPECT_EQ(PixelAt(picture, 25, 9), top);
    EXPECT_EQ(PixelAt(picture, 49, 20), right);
    EXPECT_EQ(PixelAt(picture, 25, 30), bottom);
    EXPECT_EQ(PixelAt(picture, 0, 20), left);
    EXPECT_EQ(PixelAt(picture, 10, 10), Grey);
    FreeImage_Unload(picture);
}

TEST_F(FrameStageTest, TopOnlyFrameIsAFullWidthBand)
{
    Solid(0, 0, 6, 0);
    FIBITMAP *picture = FrameStage(SolidPicture(30, 20, Grey), 30, 20, run).bitmap;
    // With no side thickness there are no corner squares to split, so the band reaches both edges.
    EXPECT_EQ(ChangedArea(picture, Grey), QRect(0, 0, 30, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(PixelAt(picture, x, y), Red) << x << "," << y;
    FreeImage_Unload(picture);
}

TEST_F(FrameStageTest, ZeroThicknessOnlyWidensTheDepth)
{
    Solid(0, 0, 0, 0);
    // An enabled frame turns the picture into 24 bits even when it draws nothing; the next test
    // shows that a disabled one does not.
    FIBITMAP *picture = FrameStage(SolidPicture(16, 16, Grey, true), 16, 16, run).bitmap;
    EXPECT_EQ(FreeImage_GetBPP(picture), 24u);
    EXPECT_TRUE(ChangedArea(picture, Grey).isNull());
    FreeImage_Unload(picture);
}

TEST_F(FrameStageTest, NoFrameLeavesTheBitmapAlone)
{
    FIBITMAP *given = SolidPicture(8, 8, Grey, true);
    FIBITMAP *picture = FrameStage(given, 8, 8, run).bitmap;
    // The very same bitmap must come back, so no copy or depth change was made.
    EXPECT_EQ(picture, given);
    EXPECT_EQ(FreeImage_GetBPP(picture), 8u);
    FreeImage_Unload(picture);
}

TEST_F(FrameStageTest, FrameOnALargePictureTouchesOnlyItsBand)
{
    // Wider than one drawing tile, so the band is drawn in pieces.
    Solid(2, 3, 4, 5);
    FIBITMAP *picture = FrameStage(SolidPicture(4500, 60, Grey), 4500, 60, run).bitmap;
    // The frame touches all four edges, so the changed area is the whole picture and says nothing
    // about the inside. The samples below check that.
    EXPECT_EQ(ChangedArea(picture, Grey), QRect(0, 0, 4500, 60));
    // The rows lie in the top band (0 to 3) or the bottom one (55 to 59), so they are red at any
    // x. The columns sit on both sides of 2048 and 4096, where a gap between drawn pieces would
    // show.
    for (int x : {0, 2047, 2048, 4095, 4096, 4499})
        for (int y : {0, 3, 55, 59})
            ASSERT_EQ(PixelAt(picture, x, y), Red) << x << "," << y;
    // Columns 2 and 4496 and rows 4 and 54 are the first ones inside the frame, since the right
    // side starts at 4500 - 3 = 4497.
    for (int x : {2, 2048, 4496})
        for (int y : {4, 30, 54})
            ASSERT_EQ(PixelAt(picture, x, y), Grey) << x << "," << y;
    FreeImage_Unload(picture);
}

TEST_F(FrameStageTest, OversizedOrNegativeThicknessesNeverBreakThePicture)
{
    struct Case { int left, right, top, bottom; };
    // Opposite sides that overlap (30 + 30 over a width of 40), negative ones, and extremes whose
    // sum or negation does not fit an int. Only a picture of unchanged size is required, not
    // particular pixels.
    const Case cases[] = {
        {30, 30, 5, 5}, {5, 5, 25, 25}, {100, 100, 100, 100}, {-5, 3, -7, 2},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {0, INT_MAX, 0, 0},
    };
    for (const Case &c : cases) {
        Solid(c.left, c.right, c.top, c.bottom);
        FIBITMAP *picture = FrameStage(SolidPicture(40, 30, Grey), 40, 30, run).bitmap;
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(picture), 40u);
        EXPECT_EQ(FreeImage_GetHeight(picture), 30u);
        FreeImage_Unload(picture);
    }
}

} // namespace
