#include "engine/preview/preview_draft.h"

#include "engine/records/file_faults.h"
#include "engine/run/pipeline.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A draft drawn at more than this share of the output's size saves little
// against the output itself.
constexpr double kLargestDraftScale = 0.75;

// Rounds the magnitude and puts the sign back, so both directions shrink alike: -30 at 0.25 gives
// -8. A length that is set never vanishes (3 at 0.1 gives 1), while 0 stays 0.
int32_t Scaled(int32_t length, double scale)
{
    if (length == 0)
        return 0;
    const int32_t scaled = int32_t(std::lround(std::abs(length) * scale));
    return (length < 0 ? -1 : 1) * std::max(1, scaled);
}

int ScaledSide(uint64_t side, double scale)
{
    return std::max(1, int(std::lround(double(side) * scale)));
}

// Averaging needs samples that are brightness or colour values; the indexes of a colour palette
// are not, so 8-bit pictures pass only when they are grey.
bool Averageable(FIBITMAP *bitmap)
{
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP
        && (bpp == 24 || bpp == 32 || (bpp == 8 && FreeImage_GetColorType(bitmap) == FIC_MINISBLACK));
}

// Averages blocks of factor x factor pixels of an 8-bit grey, 24- or 32-bit bitmap.
FIBITMAP *BlockAveraged(FIBITMAP *bitmap, int factor)
{
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    const int channels = int(bpp / 8);
    // Columns and rows that do not fill a block are dropped: 1003 pixels at factor 4 give 250, and
    // the last 3 are not read.
    const int width = int(FreeImage_GetWidth(bitmap)) / factor;
    const int height = int(FreeImage_GetHeight(bitmap)) / factor;
    FIBITMAP *reduced = FreeImage_Allocate(width, height, int(bpp), FreeImage_GetRedMask(bitmap),
                                           FreeImage_GetGreenMask(bitmap), FreeImage_GetBlueMask(bitmap));
    if (reduced == nullptr)
        return nullptr;
    // The averages are still palette indexes, so the palette goes along to keep each grey what it
    // was.
    if (bpp == 8)
        std::memcpy(FreeImage_GetPalette(reduced), FreeImage_GetPalette(bitmap), 256 * sizeof(RGBQUAD));
    std::vector<uint32_t> sums(size_t(width) * size_t(channels));
    const uint32_t area = uint32_t(factor) * uint32_t(factor);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int row = 0; row < factor; ++row) {
            const BYTE *line = FreeImage_GetScanLine(bitmap, y * factor + row);
            for (int x = 0; x < width; ++x) {
                const BYTE *block = line + size_t(x) * size_t(factor) * size_t(channels);
                uint32_t *sum = &sums[size_t(x) * size_t(channels)];
                for (int i = 0; i < factor * channels; i += channels)
                    for (int c = 0; c < channels; ++c)
                        sum[c] += block[i + c];
            }
        }
        BYTE *out = FreeImage_GetScanLine(reduced, y);
        // Half the area is added to round to nearest: a sum of 10 over 4 pixels gives 3, not 2.
        for (size_t i = 0; i < sums.size(); ++i)
            out[i] = BYTE((sums[i] + area / 2) / area);
    }
    return reduced;
}

// The stages over the reduced input at the draft's scale, handed on.
bool Draw(const PreviewDrafts &drafts, FIBITMAP *start, double scale, const RunRecord &run, FileJobRecord job)
{
    if (start == nullptr)
        return false;
    const RunRecord draftRun = DraftRecord(run, scale);
    if (drafts.atScale)
        drafts.atScale(scale);
    // A draft that fails says nothing: the output's render gives the file's reason.
    FIBITMAP *drawn = RunPictureStages(start, draftRun, job).bitmap;
    if (drawn == nullptr)
        return false;
    drafts.deliver(drawn);
    return true;
}

} // namespace

// The scale that fits the finished output, not the input, into the given area; 0 means no draft.
// An output of 4000 x 3000 in 1000 x 600 gives min(0.25, 0.2) = 0.2, while 1000 x 500 in 800 x 600
// gives 0.8, above the limit, and so 0.
double DraftScale(const StageShape &loaded, const RunRecord &run, const FileJobRecord &job, int fitWidth,
                  int fitHeight)
{
    if (fitWidth <= 0 || fitHeight <= 0 || run.settings.WatermarkSettings.doWatermark == DoWatermark::Image)
        return 0;
    // Follows the picture's shape through the stages without touching pixels; each stage must see
    // the shape the earlier ones left, so the order matters.
    StageShape shape = loaded;
    for (const PixelStage &stage : PixelStages())
        if (stage.changes(shape, run, job))
            shape = stage.result(shape, run, job);
    if (shape.width == 0 || shape.height == 0)
        return 0;
    const double scale = std::min(double(fitWidth) / double(shape.width), double(fitHeight) / double(shape.height));
    return scale <= kLargestDraftScale ? scale : 0;
}

RunRecord DraftRecord(const RunRecord &run, double scale)
{
    RunRecord draft = run;
    TransformSettings &transform = draft.settings.TransformSettings;
    // Only sizes in pixels shrink; one in another unit is passed on as it is.
    if (transform.imageWidthUnit == SizeUnit::Pixels)
        transform.imageWidth = Scaled(transform.imageWidth, scale);
    if (transform.imageHeightUnit == SizeUnit::Pixels)
        transform.imageHeight = Scaled(transform.imageHeight, scale);
    FrameSettings &frame = draft.settings.FrameSettings;
    for (int32_t *side : {&frame.solidLeft, &frame.solidRight, &frame.solidTop, &frame.solidBottom})
        *side = Scaled(*side, scale);
    WatermarkSettings &watermark = draft.settings.WatermarkSettings;
    for (int32_t *length : {&watermark.fontLeading, &watermark.textPadding, &watermark.textXOffset,
                            &watermark.textYOffset, &watermark.imageXOffset, &watermark.imageYOffset})
        *length = Scaled(*length, scale);
    return draft;
}

// Returns a new bitmap that the caller must unload, even when the size already matches, and leaves
// the given one alone. Width and height must be at least 1, as they are divisors here.
FIBITMAP *ReducedPicture(FIBITMAP *bitmap, int width, int height)
{
    const int bitmapWidth = int(FreeImage_GetWidth(bitmap));
    const int bitmapHeight = int(FreeImage_GetHeight(bitmap));
    if (bitmapWidth == width && bitmapHeight == height)
        return FreeImage_Clone(bitmap);
    // Whole blocks first, down to at most twice the size, then the smooth filter.
    const int factor = std::max(1, std::min(bitmapWidth / width, bitmapHeight / height) / 2);
    FIBITMAP *blocks = factor > 1 && Averageable(bitmap) ? BlockAveraged(bitmap, factor) : nullptr;
    FIBITMAP *reduced = FreeImage_Rescale(blocks ? blocks : bitmap, width, height, FILTER_BILINEAR);
    if (blocks)
        FreeImage_Unload(blocks);
    return reduced;
}

void ForgetDraftSource(PreviewDraftSource &source)
{
    std::lock_guard lock(source.guard);
    if (source.reduced)
        FreeImage_Unload(source.reduced);
    source.reduced = nullptr;
    source.key.clear();
}

// Holds what decides the loaded pixels: the file with its size and modification time, and the
// input settings. An edited file stops matching, while a change to a later stage, such as the
// frame, leaves the kept picture usable.
QString DraftSourceKey(const RunRecord &run, const FileJobRecord &job)
{
    const QFileInfo file(job.inputPath);
    const InputSettings &input = run.settings.InputSettings;
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(file.absoluteFilePath())
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch())
        .arg(run.job.inputFormat.isEmpty() ? input.format : run.job.inputFormat)
        .arg(int(input.rawLoadAs))
        .arg(input.rawHeaderSize)
        .arg(input.rawImageWidth)
        .arg(input.rawImageHeight)
        .arg(int(input.rawToneMapping));
}

bool DraftFromKept(const PreviewDrafts &drafts, const RunRecord &run, const FileJobRecord &job)
{
    if (drafts.needed && !drafts.needed())
        return false;
    PreviewDraftSource &source = *drafts.source;
    const QString key = DraftSourceKey(run, job);
    FileJobRecord draftJob = job;
    double scale = 0;
    FIBITMAP *start = nullptr;
    {
        std::lock_guard lock(source.guard);
        if (source.reduced == nullptr || source.key != key)
            return false;
        // Worked out from the full loaded shape, since the kept picture's own size would give a
        // different scale.
        scale = DraftScale(source.loaded, run, job, drafts.fitWidth, drafts.fitHeight);
        const int width = ScaledSide(source.loaded.width, scale);
        const int height = ScaledSide(source.loaded.height, scale);
        // A source reduced further than this draft needs would show blurred.
        if (scale <= 0 || width > int(FreeImage_GetWidth(source.reduced))
            || height > int(FreeImage_GetHeight(source.reduced)))
            return false;
        // No file is loaded on this path, so the depth noted at the original load stands in.
        draftJob.inputBpp = source.inputBpp;
        // Copied under the lock, because another thread may unload the kept picture once it is
        // released.
        start = ReducedPicture(source.reduced, width, height);
    }
    return Draw(drafts, start, scale, run, draftJob);
}

// Leaves loaded to the caller. When no draft is worth drawing it returns before the kept source is
// touched.
bool DraftFromLoaded(const PreviewDrafts &drafts, FIBITMAP *loaded, const RunRecord &run,
                     const FileJobRecord &job)
{
    if (drafts.needed && !drafts.needed())
        return false;
    const StageShape shape = ShapeOf(loaded, FreeImage_GetBPP(loaded));
    const double scale = DraftScale(shape, run, job, drafts.fitWidth, drafts.fitHeight);
    if (scale <= 0)
        return false;
    FIBITMAP *reduced = ReducedPicture(loaded, ScaledSide(shape.width, scale), ScaledSide(shape.height, scale));
    if (reduced == nullptr)
        return false;
    // The stages take over the picture they are given, so they get a clone and the reduced one
    // stays for later drafts.
    FIBITMAP *start = FreeImage_Clone(reduced);
    {
        PreviewDraftSource &source = *drafts.source;
        std::lock_guard lock(source.guard);
        if (source.reduced)
            FreeImage_Unload(source.reduced);
        // Key, shape, depth and picture change together under the lock, so DraftFromKept cannot
        // pair a new key with an old picture.
        source.key = DraftSourceKey(run, job);
        source.loaded = shape;
        source.inputBpp = job.inputBpp;
        source.reduced = reduced;
    }
    return Draw(drafts, start, scale, run, job);
}
