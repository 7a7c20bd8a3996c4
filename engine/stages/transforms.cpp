/*
 * Turns, rescales and mirrors FreeImage bitmaps as the run's TransformSettings say, and tells
 * beforehand what size a picture would get. Rotation and resize take over the bitmap they are
 * given and return it or a replacement, with ReplaceBitmap unloading the old one; the flips work
 * in place. RotationAngle and ResizedSize make the decisions, so a stage and a caller who only
 * asks get the same answer.
 */
#include "engine/stages/transforms.h"

#include "engine/stages/colour_helpers.h"
#include "engine/records/run_record.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Rotation works on 24- and 32-bit bitmaps only.
FIBITMAP *WidenForRotation(FIBITMAP *bitmap)
{
    const unsigned depth = FreeImage_GetBPP(bitmap);
    // Depths up to 16 bits go to 24. If the conversion fails the old bitmap is unloaded all the
    // same, so the caller gets null and owns nothing.
    if (depth > 16 && depth <= 32)
        return bitmap;
    return ReplaceBitmap(bitmap, FreeImage_ConvertTo24Bits(bitmap));
}

int ClampToInt(double value)
{
    // Casting a double outside int's range is undefined, so both ends are caught first. NaN fails
    // every comparison, hence the negated test.
    if (!(value > INT_MIN))  // also NaN
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return int(value);
}

struct FilterRow {
    ImageResizeAlgorithm algorithm;
    FREE_IMAGE_FILTER filter;
};

const FilterRow kFilters[] = {
    {ImageResizeAlgorithm::Box, FILTER_BOX},
    {ImageResizeAlgorithm::Bilinear, FILTER_BILINEAR},
    {ImageResizeAlgorithm::BSpline, FILTER_BSPLINE},
    {ImageResizeAlgorithm::Bicubic, FILTER_BICUBIC},
    {ImageResizeAlgorithm::CatmullRom, FILTER_CATMULLROM},
    {ImageResizeAlgorithm::Lanczos, FILTER_LANCZOS3},
};

} // namespace

FIBITMAP *ReplaceBitmap(FIBITMAP *given, FIBITMAP *result)
{
    // The same pointer back means the bitmap was kept and must not be unloaded. A null result
    // still frees the given one.
    if (given && given != result)
        FreeImage_Unload(given);
    return result;
}

int RotationAngle(const RunRecord &run)
{
    const TransformSettings &t = run.settings.TransformSettings;
    // Only 1 to 359 degrees turn the picture; 360 or -90 leaves it as it is.
    if (!t.doImageRotation || t.imageRotation <= 0 || t.imageRotation >= 360)
        return 0;
    return t.imageRotation;
}

void RotatedBounds(double width, double height, int angle, uint64_t &rotatedWidth, uint64_t &rotatedHeight)
{
    // The absolute values keep both sides positive past 90 degrees. A 100 x 50 picture turned by
    // 90 gives 52 x 102.
    const double radians = angle * M_PI / 180.0;
    const double c = std::fabs(std::cos(radians));
    const double s = std::fabs(std::sin(radians));
    rotatedWidth = uint64_t(width * c + height * s + 2);
    rotatedHeight = uint64_t(width * s + height * c + 2);
}

bool RotateStageTurns(const RunRecord &run)
{
    return RotationAngle(run) != 0;
}

FIBITMAP *RotateStage(FIBITMAP *bitmap, const RunRecord &run)
{
    const TransformSettings &t = run.settings.TransformSettings;
    const int angle = RotationAngle(run);
    if (!bitmap || angle == 0)
        return bitmap;
    const double width = FreeImage_GetWidth(bitmap);
    const double height = FreeImage_GetHeight(bitmap);
    bitmap = WidenForRotation(bitmap);
    if (!bitmap)
        return nullptr;
    switch (t.imageRotationType) {
    case ImageRotationType::Simple: {
        const RgbaColour colour = HexToColor(t.imageRotationBackColor);
        RGBQUAD background{};
        background.rgbRed = BYTE(colour.red);
        background.rgbGreen = BYTE(colour.green);
        background.rgbBlue = BYTE(colour.blue);
        return ReplaceBitmap(bitmap, FreeImage_Rotate(bitmap, angle, &background));
    }
    case ImageRotationType::Advanced:
        // The pivot is the picture's centre. FreeImage_RotateEx keeps the picture's size, so
        // corners that turn out of it are cut off.
        return ReplaceBitmap(bitmap, FreeImage_RotateEx(bitmap, angle, 0.0, 0.0, width / 2.0,
                                                        height / 2.0, FALSE));
    }
    return bitmap;
}

int ScaledDimension(int value, SizeUnit unit, int current)
{
    switch (unit) {
    case SizeUnit::Pixels:
        return value;
    // Halves go to even: 50 percent of 5 is 2.5 and gives 2, of 7 is 3.5 and gives 4.
    case SizeUnit::Percent:
        // nearbyint rounds halves to the even neighbour in the default mode.
        return ClampToInt(std::nearbyint(value / 100.0 * current));
    }
    return 0;
}

FREE_IMAGE_FILTER ResizeFilter(ImageResizeAlgorithm algorithm)
{
    for (const FilterRow &row : kFilters)
        if (row.algorithm == algorithm)
            return row.filter;
    return FILTER_BICUBIC;
}

bool ResizedSize(int width, int height, int &newWidth, int &newHeight, const RunRecord &run)
{
    const TransformSettings &t = run.settings.TransformSettings;
    if (!t.doImageResize || width <= 0 || height <= 0)
        return false;
    const int targetWidth = ScaledDimension(t.imageWidth, t.imageWidthUnit, width);
    const int targetHeight = ScaledDimension(t.imageHeight, t.imageHeightUnit, height);
    // An unknown unit arrives here as 0 and so switches the resize off.
    if (targetWidth <= 0 || targetHeight <= 0)
        return false;
    if (width == targetWidth && height == targetHeight)
        return false;
    // Only a picture smaller than the target both ways is spared: 100 x 900 against 500 x 500 is
    // still resized.
    if (t.imageResizeType == ImageResizeType::LargeImages && width < targetWidth
        && height < targetHeight)
        return false;
    newWidth = targetWidth;
    newHeight = targetHeight;
    if (t.keepAspectRatio) {
        // The longer side decides; a square counts as wide.
        // The derived side keeps at least one pixel: a very flat picture
        // made narrow would otherwise round to nothing and fail to resize.
        if (width >= height) {
            // The target height is dropped here: 4000 x 3000 with a target of 800 x 800 becomes
            // 800 x 600.
            const float ratio = float(width) / float(height);
            newHeight = std::max(1, ClampToInt(RoundHalfAway(float(targetWidth) / ratio)));
        } else {
            const float ratio = float(height) / float(width);
            newWidth = std::max(1, ClampToInt(RoundHalfAway(float(targetHeight) / ratio)));
        }
    }
    return true;
}

FIBITMAP *ResizeStage(FIBITMAP *bitmap, int width, int height, const RunRecord &run)
{
    int newWidth = 0;
    int newHeight = 0;
    if (!bitmap || !ResizedSize(width, height, newWidth, newHeight, run))
        return bitmap;
    // A failed rescale returns null with the old bitmap already unloaded.
    return ReplaceBitmap(bitmap, FreeImage_Rescale(bitmap, newWidth, newHeight,
                                                   ResizeFilter(run.settings.TransformSettings.imageResizeAlgorithm)));
}

bool FlipStageFlips(const RunRecord &run)
{
    const TransformSettings &t = run.settings.TransformSettings;
    return t.doImageFlipHorizontal || t.doImageFlipVertical;
}

void FlipStage(FIBITMAP *bitmap, const RunRecord &run)
{
    if (!bitmap)
        return;
    if (run.settings.TransformSettings.doImageFlipHorizontal)
        FreeImage_FlipHorizontal(bitmap);
    if (run.settings.TransformSettings.doImageFlipVertical)
        FreeImage_FlipVertical(bitmap);
}
