/*
 * Adds up, before a picture is decoded, the bytes its conversion may hold at the worst moment.
 * ConversionPeakBytes follows the stages in pipeline order, handing the picture's size and byte
 * count from one to the next and keeping the largest sum met. The three predicates also gate the
 * pipeline's own memory checks, so plan and run agree on which stages count.
 */
#include "engine/memory_plan.h"

#include "engine/bit_depth.h"
#include "engine/bitmap_memory.h"
#include "engine/transforms.h"

#include <algorithm>
#include <climits>

bool ColourStagesOn(const RunRecord &run)
{
    const AdjustmentSettings &a = run.settings.AdjustmentSettings;
    return a.doImageColorCorrection || a.doImageGreyscale || a.doImageThreshold;
}

bool DrawingStagesOn(const RunRecord &run)
{
    return run.settings.FrameSettings.doFrame != DoFrame::None
        || run.settings.WatermarkSettings.doWatermark != DoWatermark::None;
}

bool DepthConversionNeeded(unsigned currentBpp, unsigned loadedBpp, const ConversionJobRecord &job)
{
    // The target follows the depth as loaded, so a stage that changed the depth can itself make a
    // conversion necessary.
    return int(currentBpp) != TargetBpp(int(loadedBpp), job);
}

uint64_t ConversionPeakBytes(uint64_t width, uint64_t height, unsigned bpp, const RunRecord &run,
                             const ConversionJobRecord &job)
{
    uint64_t current = BitmapBytes(width, height, bpp);
    uint64_t peak = current;
    bool widened = false;  // a stage has changed the depth as loaded
    const int angle = RotationAngle(run);
    if (angle != 0) {
        uint64_t rotatedWidth = 0;
        uint64_t rotatedHeight = 0;
        RotatedBounds(double(width), double(height), angle, rotatedWidth, rotatedHeight);
        peak = std::max(peak, current + WidestBitmapBytes(width, height)
                                  + WidestBitmapBytes(rotatedWidth, rotatedHeight));
        width = rotatedWidth;
        height = rotatedHeight;
        current = WidestBitmapBytes(width, height);
        widened = true;
    }
    int newWidth = 0;
    int newHeight = 0;
    // A side beyond what the stages take is refused by the peak it gives.
    if (width <= uint64_t(INT_MAX) && height <= uint64_t(INT_MAX)
        && ResizedSize(int(width), int(height), newWidth, newHeight, run)) {
        // Four pictures count at once: the input, a full-size copy, one at the new width but old
        // height, and the result. From 4000 x 3000 to 1000 x 750 the third is 1000 x 3000.
        peak = std::max(peak, current + WidestBitmapBytes(width, height) + WidestBitmapBytes(newWidth, height)
                                  + WidestBitmapBytes(newWidth, newHeight));
        width = uint64_t(newWidth);
        height = uint64_t(newHeight);
        current = WidestBitmapBytes(width, height);
        widened = true;
    }
    if (ColourStagesOn(run)) {
        peak = std::max(peak, current + WidestBitmapBytes(width, height));
        current = WidestBitmapBytes(width, height);
        widened = true;
    }
    if (DrawingStagesOn(run)) {
        peak = std::max(peak, current + BitmapBytes(width, height, 24));
        // The larger value stays, as the input may already be counted at more than 24 bits.
        current = std::max(current, BitmapBytes(width, height, 24));
        widened = true;
    }
    // After any of these stages the depth is no longer known here, so a conversion is assumed.
    if (widened || DepthConversionNeeded(bpp, bpp, job))
        peak = std::max(peak, current + WidestBitmapBytes(width, height));
    return peak;
}
