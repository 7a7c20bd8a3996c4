/*
 * Checks how drawn Qt layers become FreeImage bitmaps and how such a bitmap is blended onto a
 * picture. The first test sends one layer along two paths, through a PNG that FreeImage loads and
 * through LayerToBitmap, and compares the pixels. The second turns a plain red layer into an
 * overlay and places it inside and beyond the edges of a blue picture.
 */
#include "engine/qtgui/layer_to_bitmap.h"

#include "frame_and_watermark_pixels.h"

#include <QBuffer>
#include <array>

namespace {

class LayerTransferTest : public DrawingStageTest {};

// Soft edges and partial alphas exercise the premultiplied-to-straight step.
Layer SampleLayer()
{
    Layer layer = CreateLayer(QRect(0, 0, 37, 23));
    FillRectangle(layer, QRect(2, 3, 20, 10), QColor(200, 40, 90, 255));
    const std::array<QPoint, 2> steps{QPoint(30, 5), QPoint(-12, 15)};
    FillClosedPath(layer, QPoint(3, 2), steps, QColor(10, 220, 130, 97));
    Layer faded = CreateLayer(layer.pixels.rect());
    DrawLayer(faded, layer, QPoint(0, 0), 143, DrawMode::Blend);
    return faded;
}

TEST_F(LayerTransferTest, GivesThePixelsOfAPngRoundTrip)
{
    const Layer layer = SampleLayer();
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(layer.pixels.save(&buffer, "PNG"));
    // FreeImage reads straight from the bytes of png, so that array must stay unchanged until the
    // stream is closed.
    FIMEMORY *stream = FreeImage_OpenMemory(reinterpret_cast<BYTE *>(png.data()), DWORD(png.size()));
    FIBITMAP *expected = FreeImage_LoadFromMemory(FIF_PNG, stream, 0);
    FIBITMAP *actual = LayerToBitmap(layer);
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(actual, nullptr);
    ASSERT_EQ(FreeImage_GetBPP(actual), 32u);
    ASSERT_EQ(FreeImage_GetWidth(actual), 37u);
    ASSERT_EQ(FreeImage_GetHeight(actual), 23u);
    int partial = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            ASSERT_EQ(Pixel32At(actual, x, y), Pixel32At(expected, x, y)) << x << "," << y;
            const int alpha = Pixel32At(actual, x, y)[3];
            partial += alpha > 0 && alpha < 255;
        }
    // Guards the test itself: without partly transparent pixels the comparison would never
    // exercise the division by alpha.
    EXPECT_GT(partial, 0);
    FreeImage_Unload(actual);
    FreeImage_Unload(expected);
    FreeImage_CloseMemory(stream);
}

TEST_F(LayerTransferTest, OverlayIsBlendedOnlyWhereItFits)
{
    Layer layer = CreateLayer(QRect(0, 0, 4, 3));
    FillWholeLayer(layer, QColor(255, 0, 0));
    FIBITMAP *overlay = LayerToBitmap(layer);
    FIBITMAP *picture = SolidPicture(10, 8, {0, 0, 255});
    // The last place that fits: 6 + 4 = 10 and 5 + 3 = 8 are exactly the picture's width and
    // height.
    EXPECT_TRUE(CompositeOverlay(picture, overlay, 6, 5));
    EXPECT_EQ(ChangedArea(picture, {0, 0, 255}), QRect(6, 5, 4, 3));
    // Each position is out by one pixel: 7 + 4 = 11, 6 + 3 = 9, or a start at -1.
    for (const auto &[x, y] : {std::pair{7, 5}, {-1, 0}, {0, -1}, {0, 6}})
        EXPECT_FALSE(CompositeOverlay(picture, overlay, x, y)) << x << "," << y;
    // The refused calls must not have drawn even the part that would have fitted.
    EXPECT_EQ(ChangedArea(picture, {0, 0, 255}), QRect(6, 5, 4, 3));
    FreeImage_Unload(picture);
    FreeImage_Unload(overlay);
}

} // namespace
