/*
 * Applies the run's colour corrections, greyscale and threshold to a bitmap. Each stage passes a
 * null bitmap or a switched-off setting straight through; otherwise it first converts depths it
 * does not work on to 24 bits. The caller must go on with the returned pointer, since a stage may
 * replace the bitmap or return null.
 */
#include "engine/stages/colour_stages.h"

#include "engine/records/run_record.h"
#include "engine/settings/settings.h"
#include "engine/stages/transforms.h"

namespace {

FIBITMAP *WidenWhenDeeperThan32(FIBITMAP *bitmap)
{
    // The conversion below can fail, so callers check the result for null before using it.
    if (FreeImage_GetBPP(bitmap) <= 32)
        return bitmap;
    return ReplaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
}

// FreeImage_AdjustColors is its lookup table applied to the blue, green and
// red bytes of each pixel; FreeImage's own loop asks the bitmap's width once
// a pixel, through an exported call, and took most of a colour-adjusted run's
// time. The same table over each row's bytes gives the same pixels.
void AdjustColours(FIBITMAP *bitmap, const AdjustmentSettings &a)
{
    const unsigned depth = FreeImage_GetBPP(bitmap);
    // Other depths, such as 8 bits, do not hold plain blue, green and red bytes per pixel, so they
    // are left to FreeImage's own function.
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || (depth != 24 && depth != 32)) {
        FreeImage_AdjustColors(bitmap, a.imageBrightness, a.imageContrast, a.imageGamma, a.imageInvert ? TRUE : FALSE);
        return;
    }
    BYTE table[256];
    // Zero means that the settings amount to no adjustment, so the pixels can stay as they are.
    if (FreeImage_GetAdjustColorsLookupTable(table, a.imageBrightness, a.imageContrast, a.imageGamma,
                                             a.imageInvert ? TRUE : FALSE) == 0)
        return;
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y) {
        BYTE *row = FreeImage_GetScanLine(bitmap, int(y));
        if (depth == 24) {
            // All three channels share one table, so the bytes need no telling apart. The end is
            // counted from the width, which leaves the row's padding alone.
            for (BYTE *end = row + size_t(width) * 3; row != end; ++row)
                *row = table[*row];
            continue;
        }
        // Steps by whole pixels to skip the fourth byte: inverting it too would turn an opaque
        // alpha of 255 into 0.
        for (BYTE *end = row + size_t(width) * 4; row != end; row += 4) {
            row[FI_RGBA_BLUE] = table[row[FI_RGBA_BLUE]];
            row[FI_RGBA_GREEN] = table[row[FI_RGBA_GREEN]];
            row[FI_RGBA_RED] = table[row[FI_RGBA_RED]];
        }
    }
}

} // namespace

FIBITMAP *ColourAdjustStage(FIBITMAP *bitmap, const RunRecord &run)
{
    const AdjustmentSettings &a = run.settings.AdjustmentSettings;
    if (!bitmap || !a.doImageColorCorrection)
        return bitmap;
    const unsigned depth = FreeImage_GetBPP(bitmap);
    // A 4-bit or 48-bit picture is widened or narrowed to 24 bits here, while 8 to 32 bits go on
    // as they are.
    if (depth < 8 || depth > 32)
        bitmap = ReplaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
    if (bitmap)
        AdjustColours(bitmap, a);
    return bitmap;
}

FIBITMAP *GreyscaleStage(FIBITMAP *bitmap, const RunRecord &run)
{
    if (!bitmap || !run.settings.AdjustmentSettings.doImageGreyscale)
        return bitmap;
    bitmap = WidenWhenDeeperThan32(bitmap);
    // The null check covers a failed widening, which leaves nothing to convert.
    return ReplaceBitmap(bitmap, bitmap ? FreeImage_ConvertToGreyscale(bitmap) : nullptr);
}

FIBITMAP *ThresholdStage(FIBITMAP *bitmap, const RunRecord &run)
{
    if (!bitmap || !run.settings.AdjustmentSettings.doImageThreshold)
        return bitmap;
    bitmap = WidenWhenDeeperThan32(bitmap);
    const BYTE level = BYTE(run.settings.AdjustmentSettings.imageThreshold);
    return ReplaceBitmap(bitmap, bitmap ? FreeImage_Threshold(bitmap, level) : nullptr);
}
