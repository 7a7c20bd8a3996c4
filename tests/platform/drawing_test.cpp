/*
 * Draws known shapes, pictures and texts onto layers and reads single pixels back. A layer holds
 * premultiplied pixels together with an origin: drawing uses picture coordinates, while the pixels
 * are read from the layer's own corner. Pictures keep their colours apart from alpha and are
 * turned into layers by PictureToLayer.
 */
#include "platform/qtgui/drawing.h"

#include "platform/qtgui/gui_application.h"

#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace {

class DrawingTest : public ::testing::Test {
protected:
    // Qt's fonts need a GUI application object, so it is created before the first test body runs.
    void SetUp() override { ASSERT_TRUE(EnsureGuiApplication()); }
};

TEST_F(DrawingTest, LayersStartTransparentAndRefuseImpossibleSizes)
{
    const Layer layer = CreateLayer(QRect(5, 7, 20, 10));
    ASSERT_FALSE(IsNullLayer(layer));
    EXPECT_EQ(layer.origin, QPoint(5, 7));
    // Pixels are addressed from the layer's own corner, so (19, 9) is the last one of a 20 by 10
    // layer, whatever its origin.
    EXPECT_EQ(layer.pixels.pixel(19, 9), 0u);
    // An empty width, a negative height, one pixel more than the longest side, and an area of 900
    // million pixels. Each gives a null layer that the caller has to test for.
    for (const QRect &area : {QRect(0, 0, 0, 10), QRect(0, 0, 10, -1), QRect(0, 0, MaxLayerSide + 1, 1),
                              QRect(0, 0, 30000, 30000)})
        EXPECT_TRUE(IsNullLayer(CreateLayer(area))) << area.width() << "x" << area.height();
}

TEST_F(DrawingTest, ALayerDrawsInPictureCoordinates)
{
    // The same triangle drawn on a whole layer and on a layer over part of it.
    const std::array<QPoint, 2> steps{QPoint(40, 10), QPoint(-25, 20)};
    Layer whole = CreateLayer(QRect(0, 0, 50, 40));
    Layer part = CreateLayer(QRect(12, 9, 20, 15));
    for (Layer *layer : {&whole, &part}) {
        // The partial layer starts at x = 12, so the first two columns of this rectangle must be
        // clipped away there. The blue lies under the half-transparent red, so the comparison
        // covers blending too.
        FillRectangle(*layer, QRect(10, 10, 8, 8), QColor(0, 0, 255));
        FillClosedPath(*layer, QPoint(5, 5), steps, QColor(255, 0, 0, 180));
    }
    // Pixel (0, 0) of the partial layer is picture point (12, 9), hence the offsets.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(part.pixels.pixel(x, y), whole.pixels.pixel(x + 12, y + 9)) << x << "," << y;
}

TEST_F(DrawingTest, DrawModesBlendOrReplace)
{
    Layer target = CreateLayer(QRect(0, 0, 4, 4));
    Layer source = CreateLayer(QRect(0, 0, 2, 2));
    FillWholeLayer(target, QColor(0, 0, 255));
    FillWholeLayer(source, QColor(255, 0, 0, 100));
    // AllChannels replaces the target together with its alpha: no blue is left and the pixel
    // becomes as transparent as the source. Blend on the opposite corner keeps the target opaque.
    DrawLayer(target, source, QPoint(0, 0), 255, DrawMode::AllChannels);
    DrawLayer(target, source, QPoint(2, 2), 255, DrawMode::Blend);
    EXPECT_EQ(target.pixels.pixel(1, 1), qPremultiply(qRgba(255, 0, 0, 100)));
    const QRgb blended = target.pixels.pixel(3, 3);
    EXPECT_EQ(qAlpha(blended), 255);
    // Red at alpha 100 over opaque blue leaves 255 * 100 / 255 = 100 red and 255 * 155 / 255 = 155
    // blue. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(qRed(blended), 100, 1);
    EXPECT_NEAR(qBlue(blended), 155, 1);
    EXPECT_EQ(target.pixels.pixel(0, 3), qRgb(0, 0, 255));

    // A global alpha scales what is drawn.
    Layer faded = CreateLayer(QRect(0, 0, 2, 2));
    FillWholeLayer(source, QColor(255, 0, 0));
    // Opaque red drawn at a global alpha of 51 on an empty layer leaves just that alpha, a fifth
    // of 255.
    DrawLayer(faded, source, QPoint(0, 0), 51, DrawMode::Blend);
    EXPECT_NEAR(qAlpha(faded.pixels.pixel(0, 0)), 51, 1);
}

TEST_F(DrawingTest, ResizingKeepsPixelsWithoutResampling)
{
    Layer layer = CreateLayer(QRect(0, 0, 3, 3));
    FillRectangle(layer, QRect(1, 1, 1, 1), QColor(10, 20, 30));
    // The width grows and the height shrinks in one call. The marked pixel keeps its place and
    // exact colour, the new columns are transparent, and the third row is cut off.
    ASSERT_TRUE(ResizeLayer(layer, 6, 2));
    EXPECT_EQ(layer.pixels.size(), QSize(6, 2));
    EXPECT_EQ(layer.pixels.pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(layer.pixels.pixel(0, 1), 0u);
    EXPECT_EQ(layer.pixels.pixel(5, 0), 0u);
    // A refused size returns false and leaves the layer as it was.
    EXPECT_FALSE(ResizeLayer(layer, 0, 5));
    EXPECT_EQ(layer.pixels.size(), QSize(6, 2));
}

TEST_F(DrawingTest, TextIsMeasuredAndDrawnInItsCell)
{
    const QFont font(QStringLiteral("Liberation Sans"), 20);
    Layer layer = CreateLayer(QRect(0, 0, 200, 60));
    const QSize size = MeasureText(layer, font, QStringLiteral("Hello"));
    EXPECT_GT(size.width(), 40);
    EXPECT_GT(size.height(), 20);   // 20 points at 96 dpi are about 27 pixels
    EXPECT_LT(size.height(), 40);
    EXPECT_NEAR(MeasureVectorTextWidth(layer, font, QStringLiteral("Hello")), size.width(), 2.0);

    // The background fills the measured cell, whose first pixel is (10, 5). The cell ends before
    // (10 + width, 5 + height), so that point must still be empty.
    DrawText2D(layer, font, QPoint(10, 5), QStringLiteral("Hello"), QColor(255, 255, 255), QColor(0, 0, 0, 128));
    EXPECT_EQ(layer.pixels.pixel(10, 5), qPremultiply(qRgba(0, 0, 0, 128)));
    EXPECT_EQ(layer.pixels.pixel(9, 5), 0u);
    EXPECT_EQ(layer.pixels.pixel(10 + size.width(), 5 + size.height()), 0u);

    Layer smooth = CreateLayer(QRect(0, 0, 200, 60));
    DrawVectorText(smooth, font, QPoint(10, 5), QStringLiteral("Hello"), QColor(255, 255, 255));
    int partial = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const int alpha = qAlpha(smooth.pixels.pixel(x, y));
            // Counts the pixels that are neither empty nor opaque. Some must exist, since smooth
            // edges are what vector text is drawn for.
            partial += alpha > 0 && alpha < 255;
            ASSERT_TRUE(alpha == 0 || (x >= 10 && y >= 5)) << x << "," << y;
        }
    EXPECT_GT(partial, 0);
}

TEST_F(DrawingTest, FontsTooLargeForAnyLayerAreRefused)
{
    struct Case { int pointSize; bool fits; };
    // At 96 dpi, 2000 points are about 2667 pixels and 24000 points are 32000.
    for (const Case &c : {Case{12, true}, Case{2000, true}, Case{24000, false}, Case{100000, false}}) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPointSize(c.pointSize);
        EXPECT_EQ(FontFitsLayers(font), c.fits) << c.pointSize;
    }
}

TEST_F(DrawingTest, GreyscaleFilterUsesTheWeightedSum)
{
    struct Case { QRgb in, out; };
    // The expected values fit the weights 77, 150 and 29 over 256, with the fraction cut off: pure
    // red gives 255 * 77 >> 8 = 76. The weights add up to 256, so white stays 255. Alpha is passed
    // through unchanged.
    const Case cases[] = {
        {qRgba(255, 0, 0, 255), qRgba(76, 76, 76, 255)},
        {qRgba(0, 255, 0, 40), qRgba(149, 149, 149, 40)},
        {qRgba(0, 0, 255, 0), qRgba(28, 28, 28, 0)},
        {qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255)},
        {qRgba(10, 200, 90, 7), qRgba(130, 130, 130, 7)},   // 33380 >> 8
    };
    // ARGB32 keeps colour apart from alpha, so the blue pixel with alpha 0 still has a colour to
    // convert. A premultiplied format would have lost it.
    Picture picture{QImage(std::size(cases), 1, QImage::Format_ARGB32), true};
    for (int i = 0; i < int(std::size(cases)); ++i)
        picture.pixels.setPixel(i, 0, cases[i].in);
    ApplyGreyscaleFilter(picture);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(picture.pixels.pixel(i, 0), cases[i].out) << i;
}

TEST_F(DrawingTest, PicturesLoadWithTheirAlphaAndDrawAtAGlobalAlpha)
{
    QTemporaryDir folder;
    QImage source(4, 3, QImage::Format_ARGB32);
    source.fill(qRgba(0, 255, 0, 255));
    source.setPixel(0, 0, qRgba(0, 255, 0, 64));
    ASSERT_TRUE(source.save(folder.filePath("a.png")));
    // RGB32 has no alpha channel, so the bitmap stands for a picture without transparency.
    ASSERT_TRUE(source.convertToFormat(QImage::Format_RGB32).save(folder.filePath("a.bmp")));

    const Picture png = LoadPicture(folder.filePath("a.png"));
    ASSERT_EQ(png.pixels.size(), QSize(4, 3));
    EXPECT_TRUE(png.hasAlpha);
    EXPECT_EQ(png.pixels.pixel(0, 0), qRgba(0, 255, 0, 64));
    const Picture bmp = LoadPicture(folder.filePath("a.bmp"));
    EXPECT_FALSE(bmp.hasAlpha);
    // A file that cannot be loaded gives a null image, which the caller has to check.
    EXPECT_TRUE(LoadPicture(folder.filePath("missing.png")).pixels.isNull());

    const Layer layer = PictureToLayer(png, 128);
    // The global alpha multiplies the picture's own: an opaque pixel becomes 128, and the corner
    // with 64 becomes 64 * 128 / 255, about 32.
    EXPECT_NEAR(qAlpha(layer.pixels.pixel(1, 1)), 128, 1);
    EXPECT_NEAR(qAlpha(layer.pixels.pixel(0, 0)), 32, 1);
    // At a global alpha of 0 even a picture without an alpha channel disappears completely.
    EXPECT_EQ(qAlpha(PictureToLayer(bmp, 0).pixels.pixel(1, 1)), 0);
}

} // namespace
