#include "engine/stages/pixel_stages.h"

#include "engine/records/job_record.h"
#include "engine/stages/bit_depth.h"
#include "engine/records/bitmap_memory.h"
#include "engine/stages/colour_stages.h"
#include "engine/records/file_faults.h"
#include "engine/stages/gui_module.h"
#include "engine/stages/stage_memory.h"
#include "engine/stages/transforms.h"

#include <algorithm>
#include <climits>

namespace {

using Shape = StageShape;
using Job = FileJobRecord;

// A stage's bitmap, or the plain failure when it gave none.
PictureResult Made(FIBITMAP *bitmap) { return PictureOr(bitmap, FileFault::StageFailed); }

uint64_t NoBytes(const Shape &, const RunRecord &, const Job &) { return 0; }
Shape SameShape(const Shape &shape, const RunRecord &, const Job &) { return shape; }
Shape At24Bits(const Shape &shape, const RunRecord &, const Job &) { return {shape.width, shape.height, 24, shape.loadedBpp}; }

// Rotation: a widened copy and the turned picture, whose bounds grow with the angle.
bool RotationChanges(const Shape &, const RunRecord &run, const Job &) { return RotateStageTurns(run); }
Shape Rotated(const Shape &shape, const RunRecord &run, const Job &)
{
    Shape turned = shape;
    RotatedBounds(double(shape.width), double(shape.height), RotationAngle(run), turned.width, turned.height);
    turned.bpp = shape.bpp == 32 ? 32 : 24;
    return turned;
}
uint64_t RotationBytes(const Shape &shape, const RunRecord &run, const Job &job)
{
    const Shape turned = Rotated(shape, run, job);
    return WidestBitmapBytes(shape.width, shape.height) + WidestBitmapBytes(turned.width, turned.height);
}
PictureResult Rotate(FIBITMAP *bitmap, const RunRecord &run, Job &) { return Made(RotateStage(bitmap, run)); }

// A side beyond what the stages take is refused by the peak it gives.
bool ResizedShape(const Shape &shape, const RunRecord &run, int &newWidth, int &newHeight)
{
    return shape.width <= uint64_t(INT_MAX) && shape.height <= uint64_t(INT_MAX)
        && ResizedSize(int(shape.width), int(shape.height), newWidth, newHeight, run);
}
bool ResizeChanges(const Shape &shape, const RunRecord &run, const Job &)
{
    int newWidth = 0;
    int newHeight = 0;
    return ResizedShape(shape, run, newWidth, newHeight);
}
uint64_t ResizeBytes(const Shape &shape, const RunRecord &run, const Job &)
{
    int newWidth = 0;
    int newHeight = 0;
    ResizedShape(shape, run, newWidth, newHeight);
    return ResizeStageBytes(shape.width, shape.height, shape.bpp, uint64_t(newWidth), uint64_t(newHeight));
}
Shape Resized(const Shape &shape, const RunRecord &run, const Job &)
{
    int newWidth = 0;
    int newHeight = 0;
    ResizedShape(shape, run, newWidth, newHeight);
    return {uint64_t(newWidth), uint64_t(newHeight), ResizedDepth(shape.bpp), shape.loadedBpp};
}
PictureResult Resize(FIBITMAP *bitmap, const RunRecord &run, Job &)
{
    return Made(bitmap ? ResizeStage(bitmap, int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap)), run)
                       : nullptr);
}

// Both flips work in place.
bool FlipChanges(const Shape &, const RunRecord &run, const Job &) { return FlipStageFlips(run); }
PictureResult Flip(FIBITMAP *bitmap, const RunRecord &run, Job &)
{
    FlipStage(bitmap, run);
    return Made(bitmap);
}
// On rows the vertical flip is the order they are read in.
PictureResult FlipRows(FIBITMAP *band, const RowBand &, const RunRecord &run, Job &)
{
    if (band && run.settings.TransformSettings.doImageFlipHorizontal)
        FreeImage_FlipHorizontal(band);
    return Made(band);
}

// Colour adjustment in place, on a 24-bit copy of a picture below 8 or above 32 bits.
bool ColourAdjustChanges(const Shape &, const RunRecord &run, const Job &)
{
    return run.settings.AdjustmentSettings.doImageColorCorrection;
}
bool ColourAdjustWidens(const Shape &shape) { return shape.bpp < 8 || shape.bpp > 32; }
uint64_t ColourAdjustBytes(const Shape &shape, const RunRecord &, const Job &)
{
    return ColourAdjustWidens(shape) ? BitmapBytes(shape.width, shape.height, 24) : 0;
}
Shape ColourAdjusted(const Shape &shape, const RunRecord &run, const Job &job)
{
    return ColourAdjustWidens(shape) ? At24Bits(shape, run, job) : shape;
}
PictureResult ColourAdjust(FIBITMAP *bitmap, const RunRecord &run, Job &)
{
    return Made(ColourAdjustStage(bitmap, run));
}

// Greyscale and threshold each make a copy of 8 and 1 bits.
bool GreyscaleChanges(const Shape &, const RunRecord &run, const Job &)
{
    return run.settings.AdjustmentSettings.doImageGreyscale;
}
uint64_t GreyscaleBytes(const Shape &shape, const RunRecord &, const Job &)
{
    return BitmapBytes(shape.width, shape.height, 8);
}
Shape Greyed(const Shape &shape, const RunRecord &, const Job &) { return {shape.width, shape.height, 8, shape.loadedBpp}; }
PictureResult Greyscale(FIBITMAP *bitmap, const RunRecord &run, Job &) { return Made(GreyscaleStage(bitmap, run)); }

bool ThresholdChanges(const Shape &, const RunRecord &run, const Job &)
{
    return run.settings.AdjustmentSettings.doImageThreshold;
}
uint64_t ThresholdBytes(const Shape &shape, const RunRecord &, const Job &)
{
    return BitmapBytes(shape.width, shape.height, 1);
}
Shape Thresholded(const Shape &shape, const RunRecord &, const Job &) { return {shape.width, shape.height, 1, shape.loadedBpp}; }
PictureResult Threshold(FIBITMAP *bitmap, const RunRecord &run, Job &) { return Made(ThresholdStage(bitmap, run)); }

// The frame and the watermark are drawn in the GUI module; only a stage that
// is set loads it. When it cannot be loaded the bitmap is unloaded and the
// file is not converted. Both draw on one 24-bit picture: the first of them
// that is on counts the widening and the needs of both.
using DrawingStage = PictureResult (*GuiModuleTable::*)(FIBITMAP *, int, int, const RunRecord &, FileJobRecord &);
PictureResult Draw(bool wanted, DrawingStage stage, FIBITMAP *bitmap, const RunRecord &run, Job &job)
{
    if (bitmap == nullptr || !wanted)
        return Made(bitmap);
    const GuiModuleTable *gui = GuiModule();
    if (gui == nullptr) {
        FreeImage_Unload(bitmap);
        return NoPicture(FileFault::StageFailed);
    }
    return (gui->*stage)(bitmap, int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap)), run, job);
}
bool FrameOn(const RunRecord &run) { return run.settings.FrameSettings.doFrame != DoFrame::None; }
bool FrameChanges(const Shape &, const RunRecord &run, const Job &) { return FrameOn(run); }
uint64_t FrameBytes(const Shape &shape, const RunRecord &run, const Job &)
{
    return DrawingStageBytes(shape.width, shape.height, shape.bpp, run);
}
PictureResult Frame(FIBITMAP *bitmap, const RunRecord &run, Job &job)
{
    return Draw(FrameOn(run), &GuiModuleTable::FrameStage, bitmap, run, job);
}
// On rows: the frame's part within the band, drawn as over the whole picture.
PictureResult FrameRows(FIBITMAP *band, const RowBand &place, const RunRecord &run, Job &job)
{
    if (band == nullptr || !FrameOn(run))
        return Made(band);
    const GuiModuleTable *gui = GuiModule();
    if (gui == nullptr) {
        FreeImage_Unload(band);
        return NoPicture(FileFault::StageFailed);
    }
    return gui->FrameRows(band, place.top, place.width, place.height, run, job);
}

bool WatermarkOn(const RunRecord &run) { return run.settings.WatermarkSettings.doWatermark != DoWatermark::None; }
bool WatermarkChanges(const Shape &, const RunRecord &run, const Job &) { return WatermarkOn(run); }
// On rows: the rows of the file's watermark that cross the band, blended
// over them as over the whole picture; a watermark that does not fit the
// picture at its place is left out.
PictureResult WatermarkRows(FIBITMAP *band, const RowBand &place, const RunRecord &run, Job &)
{
    if (band == nullptr || !WatermarkOn(run))
        return Made(band);
    if (FreeImage_GetBPP(band) != 24)
        band = ReplaceBitmap(band, FreeImage_ConvertTo24Bits(band));
    FIBITMAP *mark = place.state ? place.state->watermark : nullptr;
    if (band == nullptr || mark == nullptr)
        return Made(band);
    const int64_t width = FreeImage_GetWidth(mark);
    const int64_t height = FreeImage_GetHeight(mark);
    const int x = place.state->x;
    const int y = place.state->y;
    if (x < 0 || y < 0 || x + width > place.width || y + height > place.height)
        return Made(band);
    const int first = std::max<int64_t>(y, place.top);
    const int end = int(std::min<int64_t>(y + height, place.top + int64_t(FreeImage_GetHeight(band))));
    if (first >= end)
        return Made(band);
    FIBITMAP *part = FreeImage_Copy(mark, 0, first - y, int(width), end - y);
    FIBITMAP *region = part ? FreeImage_Copy(band, x, first - place.top, int(x + width), end - place.top) : nullptr;
    FIBITMAP *blended = region ? FreeImage_Composite(part, FALSE, nullptr, region) : nullptr;
    // An alpha above 255 copies the blended pixels in unchanged.
    if (blended)
        FreeImage_Paste(band, blended, x, first - place.top, 256);
    for (FIBITMAP *held : {blended, region, part})
        if (held)
            FreeImage_Unload(held);
    return Made(band);
}
uint64_t WatermarkBytes(const Shape &shape, const RunRecord &run, const Job &)
{
    return FrameOn(run) ? 0 : DrawingStageBytes(shape.width, shape.height, shape.bpp, run);
}
PictureResult Watermark(FIBITMAP *bitmap, const RunRecord &run, Job &job)
{
    return Draw(WatermarkOn(run), &GuiModuleTable::WatermarkStage, bitmap, run, job);
}

// The output depth: always applied, since it settles the file's outputBpp.
bool DepthChanges(const Shape &shape, const RunRecord &run, const Job &)
{
    return int(shape.bpp) != TargetBpp(int(shape.loadedBpp), run.job);
}
uint64_t DepthBytes(const Shape &shape, const RunRecord &run, const Job &)
{
    const int target = TargetBpp(int(shape.loadedBpp), run.job);
    return target > 0 ? BitmapBytes(shape.width, shape.height, unsigned(target)) : 0;
}
Shape AtOutputDepth(const Shape &shape, const RunRecord &run, const Job &)
{
    const int target = TargetBpp(int(shape.loadedBpp), run.job);
    return {shape.width, shape.height, target > 0 ? unsigned(target) : shape.bpp, shape.loadedBpp};
}
PictureResult Depth(FIBITMAP *bitmap, const RunRecord &run, Job &job) { return Made(SetBitDepth(bitmap, run.job, job)); }

// A stage that works on each pixel alone does to a band of rows what it does
// to the whole picture.
template <PictureResult (*Apply)(FIBITMAP *, const RunRecord &, Job &)>
PictureResult OnBand(FIBITMAP *band, const RowBand &, const RunRecord &run, Job &job)
{
    return Apply(band, run, job);
}

using enum StageStreaming;

const PixelStage kStages[] = {
    {"rotation", RotationChanges, RotationBytes, Rotated, Rotate, None},
    {"resize", ResizeChanges, ResizeBytes, Resized, Resize, None},
    // A flip, the colour stages and the output depth work on each pixel or
    // row alone, so a band of rows gets what the whole picture gets.
    {"flip", FlipChanges, NoBytes, SameShape, Flip, Rows, FlipRows},
    {"colour adjustment", ColourAdjustChanges, ColourAdjustBytes, ColourAdjusted, ColourAdjust, Rows,
     OnBand<ColourAdjust>},
    {"greyscale", GreyscaleChanges, GreyscaleBytes, Greyed, Greyscale, Rows, OnBand<Greyscale>},
    {"threshold", ThresholdChanges, ThresholdBytes, Thresholded, Threshold, Rows, OnBand<Threshold>},
    // The frame touches the picture's edges only: each band gets its part.
    {"frame", FrameChanges, FrameBytes, At24Bits, Frame, Rows, FrameRows},
    // A watermark covers one rectangle: each band gets the rows of it it crosses.
    {"watermark", WatermarkChanges, WatermarkBytes, At24Bits, Watermark, Rows, WatermarkRows},
    {"output depth", DepthChanges, DepthBytes, AtOutputDepth, Depth, DepthStep},
};

} // namespace

std::span<const PixelStage> PixelStages() { return kStages; }

StageShape ShapeOf(FIBITMAP *bitmap, unsigned loadedBpp)
{
    return {FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), FreeImage_GetBPP(bitmap), loadedBpp};
}

bool StagesStream(uint64_t width, uint64_t height, const RunRecord &run, const FileJobRecord &job)
{
    // The depth is not known yet; only the size decides whether the resize
    // changes the picture, and the stages that stream are not asked.
    StageShape shape{width, height, 0, 0};
    for (const PixelStage &stage : kStages) {
        if (stage.streaming == None && stage.changes(shape, run, job))
            return false;
    }
    return true;
}

bool RowStagesOn(const RunRecord &run, const FileJobRecord &job)
{
    return std::any_of(std::begin(kStages), std::end(kStages), [&](const PixelStage &stage) {
        return stage.streaming == Rows && stage.changes(StageShape{}, run, job);
    });
}

FileFault PrepareRowStages(RowStagesState &state, int W, int H, const RunRecord &run, FileJobRecord &job)
{
    if (!WatermarkOn(run))
        return FileFault::None;
    const GuiModuleTable *gui = GuiModule();
    if (gui == nullptr)
        return FileFault::StageFailed;
    state.watermark = gui->PlacedWatermark(W, H, run, job, state.x, state.y, state.ownsWatermark);
    return FileFault::None;
}

void ReleaseRowStages(RowStagesState &state)
{
    if (state.watermark && state.ownsWatermark)
        FreeImage_Unload(state.watermark);
    state = {};
}

bool RowOrderReversed(const RunRecord &run) { return run.settings.TransformSettings.doImageFlipVertical; }

bool RowStagesLeaveRows(const RowBand &place, int count, const RunRecord &run, const FileJobRecord &job)
{
    for (const PixelStage &stage : kStages) {
        if (stage.streaming != Rows || !stage.changes(StageShape{}, run, job))
            continue;
        if (stage.applyToRows != WatermarkRows)
            return false;
        // What WatermarkRows draws: the placed watermark's rows, when it fits.
        FIBITMAP *mark = place.state ? place.state->watermark : nullptr;
        if (mark == nullptr)
            continue;
        const int64_t width = FreeImage_GetWidth(mark);
        const int64_t height = FreeImage_GetHeight(mark);
        const int x = place.state->x;
        const int y = place.state->y;
        const bool fits = x >= 0 && y >= 0 && x + width <= place.width && y + height <= place.height;
        if (fits && y < int64_t(place.top) + count && y + height > place.top)
            return false;
    }
    return true;
}

PictureResult ApplyRowStages(FIBITMAP *band, const RowBand &place, const RunRecord &run, FileJobRecord &job)
{
    PictureResult current = Made(band);
    for (const PixelStage &stage : kStages) {
        if (current.bitmap == nullptr)
            break;
        if (stage.streaming == Rows)
            current = stage.applyToRows(current.bitmap, place, run, job);
        else if (stage.streaming == DepthStep)
            current = stage.apply(current.bitmap, run, job);
    }
    return current;
}
