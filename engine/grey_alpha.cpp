/*
 * Decodes a Targa of grey and alpha pairs, raw or run-length packed, into an 8-bit bitmap whose
 * palette maps each index to the same grey. The pixels are read in file order from the layout's
 * pixel offset, and each one is placed by turning its running index into a scan line and column. A
 * read that fails releases the bitmap and gives null, so the caller only ever owns a complete
 * picture.
 */
#include "engine/grey_alpha.h"

#include "engine/targa_stream.h"

#include <algorithm>

namespace {

// Where the file's pixels land: FreeImage rows run bottom-up, the file's run
// top-down when descriptor bit 5 is set and right-to-left when bit 4 is.
BYTE *PixelAt(FIBITMAP *bitmap, const TargaLayout &layout, int64_t index)
{
    const int fileRow = int(index / layout.width);
    const int fileColumn = int(index % layout.width);
    const int line = TargaTopToBottom(layout) ? layout.height - 1 - fileRow : fileRow;
    const int column = TargaRightToLeft(layout) ? layout.width - 1 - fileColumn : fileColumn;
    return FreeImage_GetScanLine(bitmap, line) + column;
}

// Keeps the grey byte of each grey+alpha pair.
bool ReadGreyStream(TargaStreamReader &reader, const TargaLayout &layout, FIBITMAP *bitmap)
{
    const int64_t pixels = int64_t(layout.width) * layout.height;
    int64_t done = 0;
    uint8_t pair[2];
    while (done < pixels) {
        int64_t count = 1;
        bool repeat = false;
        if (IsRleTarga(layout)) {
            uint8_t packet = 0;
            if (!reader.Read(&packet, 1))
                return false;
            // The low seven bits hold the count less one, so 0x83 repeats one pair four times. The
            // clamp keeps a packet that overruns the picture from writing past the bitmap.
            count = std::min<int64_t>((packet & 0x7f) + 1, pixels - done);
            repeat = packet & 0x80;
        }
        for (int64_t i = 0; i < count; ++i) {
            if ((i == 0 || !repeat) && !reader.Read(pair, 2))
                return false;
            *PixelAt(bitmap, layout, done++) = pair[0];
        }
    }
    return true;
}

} // namespace

bool IsGreyAlphaTarga(const TargaLayout &layout)
{
    return (layout.imageType == 3 || layout.imageType == 11) && layout.depth == 16
        && TargaAlphaBits(layout) == 8;
}

FIBITMAP *DecodeGreyAlphaTarga(void *source, int64_t size, TargaReadAt readAt,
                               const TargaLayout &layout)
{
    FIBITMAP *bitmap = FreeImage_Allocate(layout.width, layout.height, 8);
    if (!bitmap)
        return nullptr;
    RGBQUAD *palette = FreeImage_GetPalette(bitmap);
    for (int i = 0; i < 256; ++i)
        palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};

    TargaStreamReader reader{source, size, readAt, layout.pixelOffset, {}};
    if (!ReadGreyStream(reader, layout, bitmap)) {
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    return bitmap;
}
