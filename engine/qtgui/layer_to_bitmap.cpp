/*
 * Moves pixels between the drawing layer and FreeImage. LayerToBitmap makes a new bitmap that the
 * caller unloads, ReplacedBy24Bits consumes the bitmap it is given unless it is already 24-bit,
 * and CompositeOverlay changes the picture in place and leaves both arguments with the caller.
 */
#include "engine/qtgui/layer_to_bitmap.h"

#include <algorithm>
#include <cstring>

FIBITMAP *LayerToBitmap(const Layer &layer)
{
    if (IsNullLayer(layer))
        return nullptr;
    const QImage &image = layer.pixels;
    const int width = image.width();
    const int height = image.height();
    FIBITMAP *bitmap = FreeImage_Allocate(width, height, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                          FI_RGBA_BLUE_MASK);
    if (bitmap == nullptr)
        return nullptr;
    static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2 && FI_RGBA_ALPHA == 3,
                  "a QRgb in memory is FreeImage's little-endian BGRA pixel");
    // Qt's own conversion to straight alpha, the one its PNG writer uses, a
    // few rows at a time so no second full-size copy is made.
    constexpr int RowsPerChunk = 64;
    const qsizetype rowBytes = qsizetype(width) * 4;
    for (int first = 0; first < height; first += RowsPerChunk) {
        const int rows = std::min(RowsPerChunk, height - first);
        // Wraps the layer's rows without copying them, so it is valid only while the layer lives.
        const QImage chunk(image.constScanLine(first), width, rows, image.bytesPerLine(), image.format());
        const QImage straight = chunk.convertToFormat(QImage::Format_ARGB32);
        if (straight.isNull()) {
            FreeImage_Unload(bitmap);
            return nullptr;
        }
        // FreeImage stores rows bottom-up.
        for (int y = 0; y < rows; ++y)
            std::memcpy(FreeImage_GetScanLine(bitmap, height - 1 - (first + y)), straight.constScanLine(y),
                        size_t(rowBytes));
    }
    return bitmap;
}

FIBITMAP *ReplacedBy24Bits(FIBITMAP *bitmap)
{
    if (bitmap == nullptr || FreeImage_GetBPP(bitmap) == 24)
        return bitmap;
    FIBITMAP *converted = FreeImage_ConvertTo24Bits(bitmap);
    FreeImage_Unload(bitmap);
    return converted;
}

bool CompositeOverlay(FIBITMAP *picture, FIBITMAP *overlay, int x, int y)
{
    if (picture == nullptr || overlay == nullptr)
        return false;
    const qint64 width = FreeImage_GetWidth(overlay);
    const qint64 height = FreeImage_GetHeight(overlay);
    // The sums are 64-bit, so a position near the int limit cannot wrap round and appear to fit.
    if (x < 0 || y < 0 || x + width > qint64(FreeImage_GetWidth(picture))
        || y + height > qint64(FreeImage_GetHeight(picture)))
        return false;
    // Right and bottom are exclusive, so the region has exactly the overlay's size, which
    // FreeImage_Composite requires of its background.
    FIBITMAP *region = FreeImage_Copy(picture, x, y, int(x + width), int(y + height));
    FIBITMAP *blended = region ? FreeImage_Composite(overlay, FALSE, nullptr, region) : nullptr;
    // An alpha above 255 copies the blended pixels in unchanged.
    const bool pasted = blended && FreeImage_Paste(picture, blended, x, y, 256);
    if (blended)
        FreeImage_Unload(blended);
    if (region)
        FreeImage_Unload(region);
    return pasted;
}
