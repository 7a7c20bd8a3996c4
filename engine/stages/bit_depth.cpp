/*
 * Brings a bitmap to the depth its output file needs. SetBitDepth has ResolveOutputBpp store the
 * target in the file's record, hands the bitmap back untouched when it already has that depth, and
 * otherwise runs the first fitting row of kConversions. An automatic target comes from the
 * record's inputBpp, not from the bitmap's present depth, so that field must be filled beforehand.
 */
#include "engine/stages/bit_depth.h"

#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/stages/transforms.h"

#include <QStringList>

namespace {

FIBITMAP *DitherFloydSteinberg(FIBITMAP *bitmap) { return FreeImage_Dither(bitmap, FID_FS); }

// Unloads only the 24-bit copy it made itself; the caller still owns the bitmap passed in.
FIBITMAP *QuantizeTo256(FIBITMAP *bitmap)
{
    FIBITMAP *wide = FreeImage_GetBPP(bitmap) == 24 ? bitmap : FreeImage_ConvertTo24Bits(bitmap);
    if (!wide)
        return nullptr;
    FIBITMAP *result = FreeImage_ColorQuantizeEx(wide, FIQ_WUQUANT, 256, 0, nullptr);
    if (wide != bitmap)
        FreeImage_Unload(wide);
    return result;
}

// 16-bit writers take 24- or 32-bit input at most.
template <FIBITMAP *(*Convert)(FIBITMAP *)>
FIBITMAP *NarrowTo16(FIBITMAP *bitmap)
{
    // A 48-bit picture, for example, goes through a temporary 24-bit copy, while a 24-bit one is
    // converted directly.
    if (FreeImage_GetBPP(bitmap) <= 32)
        return Convert(bitmap);
    FIBITMAP *wide = FreeImage_ConvertTo24Bits(bitmap);
    if (!wide)
        return nullptr;
    FIBITMAP *result = Convert(wide);
    FreeImage_Unload(wide);
    return result;
}

FIBITMAP *To555(FIBITMAP *bitmap) { return FreeImage_ConvertTo16Bits555(bitmap); }
FIBITMAP *To565(FIBITMAP *bitmap) { return FreeImage_ConvertTo16Bits565(bitmap); }

struct DepthConversion {
    int target;
    const char *extensions;  // comma-separated; nullptr = every other extension
    FIBITMAP *(*convert)(FIBITMAP *);
};

// The first row whose target and extension match decides.
const DepthConversion kConversions[] = {
    {1, nullptr, DitherFloydSteinberg},
    {4, nullptr, FreeImage_ConvertTo4Bits},
    {8, "j2k,jp2,jpg,jxr", FreeImage_ConvertTo8Bits},  // 8-bit means grey there
    {8, nullptr, QuantizeTo256},
    {16, "ico,tga", NarrowTo16<To555>},
    {16, nullptr, NarrowTo16<To565>},
    {24, nullptr, FreeImage_ConvertTo24Bits},
    {32, nullptr, FreeImage_ConvertTo32Bits},
    {48, nullptr, FreeImage_ConvertToRGB16},
    {96, nullptr, FreeImage_ConvertToRGBF},
};

bool ListsExtension(const char *extensions, const QString &extension)
{
    // Splitting compares whole names, so "jp" does not match "jp2"; the comparison is
    // case-sensitive.
    return !extensions
        || QString::fromLatin1(extensions).split(QLatin1Char(',')).contains(extension);
}

} // namespace

QList<int> AllowedDepths(const QString &extension)
{
    const auto row = FormatTable().find(extension);
    if (row == FormatTable().end())
        return {};
    QList<int> depths;
    // An entry that is no number becomes 0, as does an empty allowedBpp, which splits into one
    // empty entry.
    for (const QString &entry : row->second.allowedBpp.split(QLatin1Char(',')))
        depths << entry.toInt();
    return depths;
}

int AutoBpp(const QString &extension, int loadedDepth)
{
    int candidate = 0;
    for (const int depth : AllowedDepths(extension)) {
        // With depths 8 and 24, a loaded depth of 16 passes over 8 and stops at 24; a loaded 32
        // runs off the end and keeps 24.
        candidate = depth;
        if (candidate >= loadedDepth)
            break;
    }
    return candidate;
}

int TargetBpp(int loadedDepth, const RunJobRecord &job)
{
    return job.autoBpp ? AutoBpp(job.conversionType, loadedDepth) : job.outputBpp;
}

void ResolveOutputBpp(const RunJobRecord &run, FileJobRecord &job)
{
    job.outputBpp = TargetBpp(job.inputBpp, run);
}

FIBITMAP *SetBitDepth(FIBITMAP *bitmap, const RunJobRecord &run, FileJobRecord &job)
{
    if (!bitmap)
        return nullptr;
    // Done before the early return below, so the record holds the target even when nothing is
    // converted.
    ResolveOutputBpp(run, job);
    const int target = job.outputBpp;
    if (int(FreeImage_GetBPP(bitmap)) == target)
        return bitmap;
    for (const DepthConversion &row : kConversions)
        if (row.target == target && ListsExtension(row.extensions, run.conversionType))
            return ReplaceBitmap(bitmap, row.convert(bitmap));
    // A target of 0, as an unknown extension gives with autoBpp, matches no row and ends here.
    return ReplaceBitmap(bitmap, nullptr);
}
