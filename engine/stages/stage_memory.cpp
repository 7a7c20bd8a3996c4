#include "engine/stages/stage_memory.h"

#include "engine/records/bitmap_memory.h"

#include <algorithm>

unsigned ResizedDepth(unsigned bpp)
{
    // FreeImage rescales 8-, 24- and 32-bit pictures at their depth; it
    // widens others first: below 8 bits to grey, 16 bits to 24. A colour
    // map of 8 bits comes out at 24 bits (counted so for every 8-bit picture).
    if (bpp < 8)
        return 8;
    if (bpp == 32)
        return 32;
    return 24;
}

uint64_t ResizeStageBytes(uint64_t width, uint64_t height, unsigned bpp, uint64_t newWidth, uint64_t newHeight)
{
    const unsigned depth = ResizedDepth(bpp);
    const uint64_t widened = depth == bpp ? 0 : BitmapBytes(width, height, depth);
    // The picture filtered one way first, then the other into the result.
    const uint64_t between = std::max(BitmapBytes(newWidth, height, depth), BitmapBytes(width, newHeight, depth));
    return widened + between + BitmapBytes(newWidth, newHeight, depth);
}

uint64_t DrawingStageBytes(uint64_t width, uint64_t height, unsigned bpp, const RunRecord &run)
{
    // Both stages draw on a 24-bit picture.
    uint64_t bytes = bpp == 24 ? 0 : BitmapBytes(width, height, 24);
    const uint64_t pixels = width * height;
    // A frame tile: its layer and bitmap at 32 bits, the picture's region under
    // it and the blend, at 24.
    constexpr uint64_t kTilePixels = 2048 * 2048;
    constexpr uint64_t kOverlayBytesPerPixel = 4 + 4 + 3 + 3;
    uint64_t drawing = 0;
    if (run.settings.FrameSettings.doFrame != DoFrame::None)
        drawing = std::min(pixels, kTilePixels) * kOverlayBytesPerPixel;
    const WatermarkSettings &w = run.settings.WatermarkSettings;
    if (w.doWatermark == DoWatermark::Image) {
        // The run's watermark is held once (its own reservation); a file
        // holds its cropped copy, the region under it and the blend.
        const uint64_t covered = run.watermarkImage
            ? std::min(pixels, uint64_t(FreeImage_GetWidth(run.watermarkImage.get()))
                                   * FreeImage_GetHeight(run.watermarkImage.get()))
            : pixels;
        drawing = std::max(drawing, covered * (4 + 3 + 3) + (run.watermarkImage ? 0 : covered * 12));
    } else if (w.doWatermark == DoWatermark::Text) {
        // The text's layers (up to three at 32 bits and its bitmap) and the
        // blend, for a text block of up to a million pixels.
        constexpr uint64_t kTextPixels = 1024 * 1024;
        drawing = std::max(drawing, std::min(pixels, kTextPixels) * (4 * 4 + 4 + 3 + 3));
    }
    return bytes + drawing;
}
