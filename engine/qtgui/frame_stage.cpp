#include "engine/qtgui/frame_stage.h"

#include "engine/qtgui/colour_qt.h"
#include "engine/qtgui/layer_to_bitmap.h"
#include "platform/qtgui/drawing.h"

#include <QVector>
#include <algorithm>
#include <array>

namespace {

// The frame is drawn tile by tile over its bands, never as a layer of the
// picture's size; tiles keep far inside the drawing layer's limits.
constexpr int TileSide = 2048;

// Thicknesses are free integers; far beyond any picture they are held where
// the path arithmetic cannot overflow.
int Thickness(int value)
{
    constexpr int limit = 1 << 20;
    return std::clamp(value, -limit, limit);
}

struct Side {
    QColor colour;
    QRect corner;                 // drawn first, under the diagonal joins
    QPoint start;                 // the side's trapezoid: M start, l steps..., Z
    std::array<QPoint, 3> steps;
};

// The four sides in drawing order: top, right, bottom, left. Each band runs
// from the outer corners to the inner ones; neighbours meet on the diagonals.
std::array<Side, 4> FrameSides(const FrameSettings &f, int W, int H)
{
    const int L = Thickness(f.solidLeft), R = Thickness(f.solidRight);
    const int T = Thickness(f.solidTop), B = Thickness(f.solidBottom);
    return {{
        {ToQColor(HexToRgba(f.solidTopColor, 255)), QRect(0, 0, L, T),
         QPoint(0, 0), {QPoint(W, 0), QPoint(-R, T), QPoint(-(W - L - R), 0)}},
        {ToQColor(HexToRgba(f.solidRightColor, 255)), QRect(W - R, 0, R, T),
         QPoint(W, 0), {QPoint(0, H), QPoint(-R, -B), QPoint(0, -(H - T - B))}},
        {ToQColor(HexToRgba(f.solidBottomColor, 255)), QRect(W - R, H - B, R, B),
         QPoint(W, H), {QPoint(-W, 0), QPoint(L, -B), QPoint(W - L - R, 0)}},
        {ToQColor(HexToRgba(f.solidLeftColor, 255)), QRect(0, H - B, L, B),
         QPoint(0, H), {QPoint(0, -H), QPoint(L, T), QPoint(0, H - T - B)}},
    }};
}

// Disjoint rectangles of the picture that hold every pixel the frame can
// paint: each side's shapes lie within its strip along the edge, whatever
// the thicknesses, so nothing outside these bands is touched.
QVector<QRect> FrameBands(const FrameSettings &f, int W, int H)
{
    const int top = std::clamp(Thickness(f.solidTop), 0, H);
    const int bottom = std::clamp(H - Thickness(f.solidBottom), top, H);
    const int left = std::clamp(Thickness(f.solidLeft), 0, W);
    const int right = std::clamp(W - Thickness(f.solidRight), left, W);
    const QRect bands[] = {
        QRect(0, 0, W, top), QRect(0, bottom, W, H - bottom),
        QRect(0, top, left, bottom - top), QRect(right, top, W - right, bottom - top),
    };
    QVector<QRect> tiles;
    for (const QRect &band : bands)
        for (int y = band.top(); y < band.top() + band.height(); y += TileSide)
            for (int x = band.left(); x < band.left() + band.width(); x += TileSide)
                tiles << (QRect(x, y, TileSide, TileSide) & band);
    return tiles;
}

// The frame's pixels within one tile, at the frame's opacity.
Layer DrawFrameTile(const QRect &tile, const std::array<Side, 4> &sides, int opacity)
{
    Layer layer = CreateLayer(tile);
    if (IsNullLayer(layer))
        return layer;
    for (const Side &side : sides)
        FillRectangle(layer, side.corner, side.colour);
    for (const Side &side : sides)
        FillClosedPath(layer, side.start, side.steps, side.colour);
    if (opacity >= 255)
        return layer;
    Layer faded = CreateLayer(tile);
    DrawLayer(faded, layer, tile.topLeft(), opacity, DrawMode::Blend);
    return faded;
}

// Draws the frame of a W x H picture over the part of it the bitmap holds:
// its rows from top on.
PictureResult DrawFrame(FIBITMAP *bitmap, int top, int W, int H, const RunRecord &run)
{
    const FrameSettings &f = run.settings.FrameSettings;
    if (bitmap == nullptr || f.doFrame == DoFrame::None)
        return PictureOr(bitmap, FileFault::StageFailed);
    bitmap = ReplacedBy24Bits(bitmap);
    if (bitmap == nullptr || f.doFrame != DoFrame::Solid || f.solidOpacity <= 0)
        return PictureOr(bitmap, FileFault::StageFailed);
    const QRect held(0, top, int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap)));

    const std::array<Side, 4> sides = FrameSides(f, W, H);
    for (const QRect &whole : FrameBands(f, W, H)) {
        const QRect tile = whole & held;
        if (tile.isEmpty())
            continue;
        const Layer layer = DrawFrameTile(tile, sides, f.solidOpacity);
        FIBITMAP *frame = LayerToBitmap(layer);
        const bool drawn = CompositeOverlay(bitmap, frame, tile.x(), tile.y() - top);
        if (frame)
            FreeImage_Unload(frame);
        // Every tile lies inside the picture: only a failed allocation leaves
        // one undrawn, and a picture with part of its frame missing is no result.
        if (!drawn && !tile.isEmpty()) {
            FreeImage_Unload(bitmap);
            return NoPicture(FileFault::OutOfMemory);
        }
    }
    return {bitmap};
}

} // namespace

PictureResult FrameStage(FIBITMAP *bitmap, int W, int H, const RunRecord &run)
{
    if (bitmap != nullptr) {
        W = std::min<int>(W, FreeImage_GetWidth(bitmap));
        H = std::min<int>(H, FreeImage_GetHeight(bitmap));
    }
    return DrawFrame(bitmap, 0, W, H, run);
}

PictureResult FrameRows(FIBITMAP *band, int top, int W, int H, const RunRecord &run)
{
    return DrawFrame(band, top, W, H, run);
}
