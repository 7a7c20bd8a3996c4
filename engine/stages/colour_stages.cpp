#include "engine/stages/colour_stages.h"

#include "engine/records/run_record.h"
#include "engine/settings/settings.h"
#include "engine/stages/transforms.h"

namespace {

FIBITMAP *WidenWhenDeeperThan32(FIBITMAP *bitmap)
{
    if (FreeImage_GetBPP(bitmap) <= 32)
        return bitmap;
    return ReplaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
}

} // namespace

FIBITMAP *ColourAdjustStage(FIBITMAP *bitmap, const RunRecord &run)
{
    const AdjustmentSettings &a = run.settings.AdjustmentSettings;
    if (!bitmap || !a.doImageColorCorrection)
        return bitmap;
    const unsigned depth = FreeImage_GetBPP(bitmap);
    if (depth < 8 || depth > 32)
        bitmap = ReplaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
    if (bitmap)
        FreeImage_AdjustColors(bitmap, a.imageBrightness, a.imageContrast, a.imageGamma,
                               a.imageInvert ? TRUE : FALSE);
    return bitmap;
}

FIBITMAP *GreyscaleStage(FIBITMAP *bitmap, const RunRecord &run)
{
    if (!bitmap || !run.settings.AdjustmentSettings.doImageGreyscale)
        return bitmap;
    bitmap = WidenWhenDeeperThan32(bitmap);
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
