#include "engine/qtgui/watermark_stage.h"

#include "engine/records/job_record.h"
#include "engine/stages/bit_depth.h"
#include "engine/settings/formats.h"
#include "engine/qtgui/layer_to_bitmap.h"
#include "engine/qtgui/watermark_font.h"
#include "engine/qtgui/watermark_text.h"
#include "platform/qtgui/drawing.h"

#include <algorithm>
#include <climits>

namespace {

// The settings of the active kind that decide where the watermark goes.
struct Placement {
    WatermarkPosition position;
    int xOffset;
    int yOffset;
    bool insideFrame;
};

Placement ActivePlacement(const RunRecord &run)
{
    const WatermarkSettings &s = run.settings.WatermarkSettings;
    // Anything but Text reads the image settings, so callers deal with None beforehand.
    const bool text = s.doWatermark == DoWatermark::Text;
    const WatermarkBoundary boundary = text ? s.textBoundary : s.imageBoundary;
    return {text ? s.textPosition : s.imagePosition, text ? s.textXOffset : s.imageXOffset,
            text ? s.textYOffset : s.imageYOffset,
            boundary == WatermarkBoundary::Frame && run.settings.FrameSettings.doFrame != DoFrame::None};
}

// The room left inside the frame, and where that room starts.
struct Area {
    qint64 x = 0, y = 0, width = 0, height = 0;
};

// With W 800, a left side of 20 and a right side of 30, the area starts at x 20 and is 750 wide. A
// frame thicker than the picture gives a negative size, which ClipWatermark turns into no
// watermark.
Area AvailableArea(int W, int H, bool insideFrame, const RunRecord &run)
{
    if (!insideFrame)
        return {0, 0, W, H};
    const FrameSettings &f = run.settings.FrameSettings;
    // W is widened first so that the whole subtraction runs in 64 bits; thicknesses are free
    // integers and could overflow int.
    return {f.solidLeft, f.solidTop, qint64(W) - f.solidLeft - f.solidRight,
            qint64(H) - f.solidTop - f.solidBottom};
}

// The values %width%, %height% and %bpp% show: those of the file being converted.
void NoteFileFacts(int W, int H, const RunRecord &run, FileJobRecord &job)
{
    job.resultWidth = W;
    job.resultHeight = H;
    ResolveOutputBpp(run.job, job);
}

FIBITMAP *TextWatermark(int W, int H, const RunRecord &run, FileJobRecord &job)
{
    const QFont *font = WatermarkFont();
    if (font == nullptr)
        return nullptr;
    NoteFileFacts(W, H, run, job);
    return LayerToBitmap(DrawTextWatermark(*font, run, job));
}

FIBITMAP *ImageWatermark(const RunRecord &run)
{
    const WatermarkSettings &s = run.settings.WatermarkSettings;
    Picture picture = LoadPicture(s.image);
    if (picture.pixels.isNull())
        return nullptr;
    // The filter works on the loaded picture, so it has to run before the layer is made from it.
    if (s.imageGreyscale)
        ApplyGreyscaleFilter(picture);
    const Layer layer = PictureToLayer(picture, s.imageOpacity);
    picture = {};   // no third copy of a large logo while it is handed over
    return LayerToBitmap(layer);
}

FIBITMAP *Rotated(FIBITMAP *watermark, int angle)
{
    // Angles outside 1 to 359 leave the watermark as it is, so 360 or a negative angle means no
    // rotation.
    if (watermark == nullptr || angle <= 0 || angle >= 360)
        return watermark;
    // A 32-bit bitmap rotated without a background colour gets transparent corners.
    FIBITMAP *rotated = FreeImage_Rotate(watermark, double(angle), nullptr);
    // The source is unloaded even when the rotation failed; null then travels on and the picture
    // stays unstamped.
    FreeImage_Unload(watermark);
    return rotated;
}

} // namespace

namespace {

// How much of a watermark of that size fits from its offsets.
QSize ClippedSize(qint64 width, qint64 height, int W, int H, const RunRecord &run)
{
    const Placement placement = ActivePlacement(run);
    const Area available = AvailableArea(W, H, placement.insideFrame, run);
    const qint64 clippedWidth = std::min(width, available.width - placement.xOffset);
    const qint64 clippedHeight = std::min(height, available.height - placement.yOffset);
    return {int(std::max<qint64>(clippedWidth, 0)), int(std::max<qint64>(clippedHeight, 0))};
}

// The part of the run's watermark that fits: the watermark itself when all
// of it does, else a cropped copy (null when nothing fits); never changes it.
FIBITMAP *FittingPart(FIBITMAP *shared, int W, int H, const RunRecord &run)
{
    const qint64 width = FreeImage_GetWidth(shared);
    const qint64 height = FreeImage_GetHeight(shared);
    const QSize clipped = ClippedSize(width, height, W, H, run);
    if (clipped.width() == width && clipped.height() == height)
        return shared;
    return clipped.isEmpty() ? nullptr : FreeImage_Copy(shared, 0, 0, clipped.width(), clipped.height());
}

} // namespace

FIBITMAP *ClipWatermark(FIBITMAP *watermark, int W, int H, const RunRecord &run)
{
    if (watermark == nullptr)
        return nullptr;
    FIBITMAP *clipped = FittingPart(watermark, W, H, run);
    if (clipped != watermark)
        FreeImage_Unload(watermark);
    return clipped;
}

FIBITMAP *MakeRunImageWatermark(const RunRecord &run)
{
    if (run.settings.WatermarkSettings.doWatermark != DoWatermark::Image)
        return nullptr;
    return Rotated(ImageWatermark(run), run.settings.WatermarkSettings.imageRotation);
}

// The corner is first worked out within the area and then moved by the area's origin. With an area
// 750 wide starting at x 20, a watermark 100 wide and an offset of 10, a right-hand position gives
// 750 - 100 - 10 = 640, so x is 660 in the picture.
QPoint PlaceWatermark(int W, int H, int watermarkWidth, int watermarkHeight, const RunRecord &run)
{
    const Placement placement = ActivePlacement(run);
    const Area area = AvailableArea(W, H, placement.insideFrame, run);
    const qint64 left = placement.xOffset;
    // Centred axes ignore the offset: 100 wide in 750 gives 325.
    const qint64 centre = (area.width - watermarkWidth) / 2;
    // Offsets are measured inward from the edge the watermark sits at, so a larger one moves it
    // left here and right in the left-hand positions.
    const qint64 right = area.width - watermarkWidth - placement.xOffset;
    const qint64 top = placement.yOffset;
    const qint64 middle = (area.height - watermarkHeight) / 2;
    const qint64 bottom = area.height - watermarkHeight - placement.yOffset;
    struct Corner { qint64 x, y; };
    Corner corner{0, 0};
    switch (placement.position) {
    case WatermarkPosition::TopLeft: corner = {left, top}; break;
    case WatermarkPosition::TopCenter: corner = {centre, top}; break;
    case WatermarkPosition::TopRight: corner = {right, top}; break;
    case WatermarkPosition::MiddleLeft: corner = {left, middle}; break;
    case WatermarkPosition::MiddleCenter: corner = {centre, middle}; break;
    case WatermarkPosition::MiddleRight: corner = {right, middle}; break;
    case WatermarkPosition::BottomLeft: corner = {left, bottom}; break;
    case WatermarkPosition::BottomCenter: corner = {centre, bottom}; break;
    case WatermarkPosition::BottomRight: corner = {right, bottom}; break;
    default: break;   // any other position is (0, 0) of the available area
    }
    // Positions beyond int can never fit; they are held at the edge of the range.
    const auto held = [](qint64 v) { return int(std::clamp<qint64>(v, INT_MIN, INT_MAX)); };
    return {held(corner.x + area.x), held(corner.y + area.y)};
}

FIBITMAP *PlacedWatermark(int W, int H, const RunRecord &run, FileJobRecord &job, int &x, int &y, bool &owned)
{
    const WatermarkSettings &s = run.settings.WatermarkSettings;
    FIBITMAP *watermark = nullptr;
    FIBITMAP *shared = s.doWatermark == DoWatermark::Image ? run.watermarkImage.get() : nullptr;
    if (shared)
        watermark = FittingPart(shared, W, H, run);
    else if (s.doWatermark == DoWatermark::Text)
        watermark = ClipWatermark(Rotated(TextWatermark(W, H, run, job), s.textRotation), W, H, run);
    else if (s.doWatermark == DoWatermark::Image)
        watermark = ClipWatermark(Rotated(ImageWatermark(run), s.imageRotation), W, H, run);
    if (watermark == nullptr)
        return nullptr;
    const QPoint at = PlaceWatermark(W, H, FreeImage_GetWidth(watermark), FreeImage_GetHeight(watermark), run);
    owned = watermark != shared;
    x = at.x();
    y = at.y();
    return watermark;
}

FIBITMAP *WatermarkStage(FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &job)
{
    if (bitmap == nullptr || run.settings.WatermarkSettings.doWatermark == DoWatermark::None)
        return bitmap;
    bitmap = ReplacedBy24Bits(bitmap);
    if (bitmap == nullptr)
        return bitmap;
    int x = 0;
    int y = 0;
    bool owned = false;
    FIBITMAP *watermark = PlacedWatermark(W, H, run, job, x, y, owned);
    if (watermark == nullptr)
        return bitmap;
    // A watermark that does not fit at its place (a negative offset, say) is left out.
    CompositeOverlay(bitmap, watermark, x, y);
    if (owned)
        FreeImage_Unload(watermark);
    return bitmap;
}
