/*
 * Wraps FreeImage bitmaps as QImages and shrinks pictures to the view. ShownImage takes a bitmap
 * over and shares its pixels without copying them. FittedSize sets the target for both ways of
 * shrinking: FittedImage works on decoded pixels, FittedJpegImage on an encoding that is read at a
 * reduced size.
 */
#include "gui/preview_picture.h"

#include "engine/preview/jpeg_scaled_reader.h"

#include <algorithm>
#include <vector>

namespace {

void UnloadBitmap(void *bitmap)
{
    FreeImage_Unload(static_cast<FIBITMAP *>(bitmap));
}

bool IsGrey(FIBITMAP *bitmap)
{
    // An 8-bit bitmap may also carry a colour or reversed palette; its bytes are grey levels as
    // they stand only when black is the lowest index.
    return FreeImage_GetBPP(bitmap) == 8 && FreeImage_GetColorType(bitmap) == FIC_MINISBLACK;
}

// A bitmap of a depth the window shows as it is.
FIBITMAP *Showable(FIBITMAP *bitmap)
{
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    if (FreeImage_GetImageType(bitmap) == FIT_BITMAP && (bpp == 24 || bpp == 32 || IsGrey(bitmap)))
        return bitmap;
    FIBITMAP *converted = FreeImage_IsTransparent(bitmap) ? FreeImage_ConvertTo32Bits(bitmap)
                                                          : FreeImage_ConvertTo24Bits(bitmap);
    // The source is released even when the conversion failed, so a caller may use only the
    // returned pointer, which can then be null.
    FreeImage_Unload(bitmap);
    return converted;
}

// Averages blocks of factor x factor pixels of a 1-, 3- or 4-byte image.
QImage BlockAverage(const QImage &image, int factor)
{
    const int channels = image.depth() / 8;
    // Division drops the pixels beyond the last full block: a width of 1001 with factor 4 gives
    // 250 columns and leaves out the last one.
    const int width = image.width() / factor;
    const int height = image.height() / factor;
    QImage reduced(width, height, image.format());
    std::vector<uint32_t> sums(size_t(width) * channels);
    const uint32_t area = uint32_t(factor) * uint32_t(factor);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int row = 0; row < factor; ++row) {
            const uchar *line = image.constScanLine(y * factor + row);
            for (int x = 0; x < width; ++x) {
                const uchar *block = line + size_t(x) * factor * channels;
                uint32_t *sum = &sums[size_t(x) * channels];
                for (int i = 0; i < factor; ++i)
                    for (int c = 0; c < channels; ++c)
                        sum[c] += block[i * channels + c];
            }
        }
        uchar *out = reduced.scanLine(y);
        // Adding half the area rounds to nearest: with factor 2, a sum of 11 gives (11 + 2) / 4 =
        // 3, not 2.
        for (size_t i = 0; i < sums.size(); ++i)
            out[i] = uchar((sums[i] + area / 2) / area);
    }
    return reduced;
}

} // namespace

QImage ShownImage(FIBITMAP *bitmap)
{
    if (bitmap == nullptr)
        return {};
    bitmap = Showable(bitmap);
    if (bitmap == nullptr)
        return {};
    // FreeImage stores the bottom row first, QImage expects the top one.
    FreeImage_FlipVertical(bitmap);
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    // FreeImage keeps blue first on this byte order.
    const QImage::Format format = bpp == 8    ? QImage::Format_Grayscale8
                                  : bpp == 24 ? QImage::Format_BGR888
                                              : QImage::Format_ARGB32;
    // The image borrows the bitmap's pixels, and UnloadBitmap frees them when the last QImage
    // sharing them goes. The pitch is passed because rows are padded.
    return QImage(FreeImage_GetBits(bitmap), int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap)),
                  qsizetype(FreeImage_GetPitch(bitmap)), format, UnloadBitmap, bitmap);
}

QSize FittedSize(QSize size, QSize bounds)
{
    if (size.isEmpty() || bounds.isEmpty())
        return {};
    if (size.width() <= bounds.width() && size.height() <= bounds.height())
        return size;
    // A very flat picture could round to nothing: 10000 x 2 in 100 x 100 scales to 100 x 0, which
    // is raised to 100 x 1.
    return size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage FittedImage(const QImage &image, QSize bounds)
{
    const QSize target = FittedSize(image.size(), bounds);
    if (target.isEmpty() || target == image.size())
        return image;
    // Whole blocks first, down to at most twice the target, then the smooth filter.
    const int factor = std::max(1, std::min(image.width() / target.width(), image.height() / target.height()) / 2);
    // From 4000 x 3000 to 500 x 375 the ratio is 8 and the factor 4, so blocks give 1000 x 750 and
    // the smooth filter halves that. Ratios below 4 skip the blocks.
    const QImage reduced = factor > 1 ? BlockAverage(image, factor) : image;
    return reduced.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage FittedJpegImage(const QByteArray &encoded, QSize size, QSize bounds)
{
    const QSize target = FittedSize(size, bounds);
    if (target.isEmpty())
        return {};
    QImage decoded;
    const bool read = ReadJpegScaled(
        reinterpret_cast<const uint8_t *>(encoded.constData()), size_t(encoded.size()), target.width(),
        target.height(), [&decoded](int width, int height, size_t &stride) -> uint8_t * {
            // Blue, green, red, 0xff in memory is Qt's opaque 32-bit format on this byte order.
            static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the decoder writes blue first");
            decoded = QImage(width, height, QImage::Format_RGB32);
            stride = size_t(decoded.bytesPerLine());
            // A failed allocation leaves a null image, passed on to the reader as a null buffer.
            return decoded.isNull() ? nullptr : decoded.bits();
        });
    if (!read)
        return {};
    if (decoded.size() == target)
        return decoded;
    return decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
