#include "engine/targa/targa_read.h"

#include "engine/targa/grey_alpha.h"
#include "engine/targa/targa_rows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int64_t kFooterSize = 26;
constexpr int64_t kStampOffsetField = 486;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";  // with its NUL: 18 bytes

uint32_t Dword(const uint8_t *p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

BYTE Scale5(unsigned value) { return BYTE((value & 0x1f) * 0xff / 0x1f); }

// Entry e of the map is the colour of index first + e; indices the map does
// not reach keep the bitmap's grey ramp.
void ApplyColourMap(FIBITMAP *bitmap, const TargaLayout &layout, const std::vector<uint8_t> &map)
{
    RGBQUAD *palette = FreeImage_GetPalette(bitmap);
    const int start = layout.mapFirst;
    const int stop = std::min(256, layout.mapFirst + layout.mapLength);
    // A 15-bit entry takes two bytes, as a 16-bit one does (its top bit unused).
    const int entryBytes = (layout.mapEntryBits + 7) / 8;
    BYTE alpha[256];
    std::memset(alpha, 0xff, sizeof alpha);
    for (int index = start, entry = 0; index < stop; ++index, ++entry) {
        const uint8_t *e = map.data() + entry * entryBytes;
        if (entryBytes == 2) {
            const unsigned word = unsigned(e[0] | e[1] << 8);
            palette[index] = RGBQUAD{Scale5(word), Scale5(word >> 5), Scale5(word >> 10), 0};
        } else {
            palette[index].rgbBlue = e[0];
            palette[index].rgbGreen = e[1];
            palette[index].rgbRed = e[2];
            if (entryBytes == 4)
                alpha[index] = e[3];
        }
    }
    if (entryBytes == 4)
        FreeImage_SetTransparencyTable(bitmap, alpha, 256);
}

bool ReadColourMap(void *source, TargaReadAt readAt, const TargaLayout &layout, FIBITMAP *bitmap)
{
    std::vector<uint8_t> map(size_t(layout.mapLength) * size_t((layout.mapEntryBits + 7) / 8));
    if (!readAt(source, layout.mapOffset, map.data(), int64_t(map.size())))
        return false;
    ApplyColourMap(bitmap, layout, map);
    return true;
}

// A Targa 2.0 postage stamp: its width and height bytes, then its rows top
// first, stored as they are in a bitmap of the file's depth. The stamp is
// taken to run up to the footer; bytes it lacks stay blank. A 15-bit file
// gets none: a 15-bit bitmap is too small for the lines FreeImage gives it.
FIBITMAP *ReadThumbnail(void *source, int64_t size, TargaReadAt readAt, const TargaLayout &layout,
                        const FIBITMAP *bitmap)
{
    const int64_t footerOffset = size - kFooterSize;
    uint8_t footer[kFooterSize];
    if (layout.depth == 15 || footerOffset <= 0 || !readAt(source, footerOffset, footer, kFooterSize)
        || std::memcmp(footer + 8, kFooterSignature, sizeof kFooterSignature) != 0)
        return nullptr;
    const int64_t extension = Dword(footer);
    uint8_t field[4];
    if (extension == 0 || !readAt(source, extension + kStampOffsetField, field, 4))
        return nullptr;
    const int64_t stamp = Dword(field);
    uint8_t dimensions[2];
    if (stamp == 0 || stamp >= footerOffset || footerOffset - stamp < 2
        || !readAt(source, stamp, dimensions, 2))
        return nullptr;
    FIBITMAP *thumbnail = FreeImage_Allocate(dimensions[0], dimensions[1], layout.depth);
    if (!thumbnail)
        return nullptr;
    const int64_t lineBytes = int64_t(layout.depth) * dimensions[0] / 8;
    const int64_t available = footerOffset - stamp - 2;
    for (int row = 0; row < dimensions[1]; ++row) {
        const int64_t start = int64_t(row) * lineBytes;
        const int64_t length = std::clamp<int64_t>(available - start, 0, lineBytes);
        BYTE *line = FreeImage_GetScanLine(thumbnail, dimensions[1] - 1 - row);
        if (length > 0 && !readAt(source, stamp + 2 + start, line, length)) {
            FreeImage_Unload(thumbnail);
            return nullptr;
        }
    }
    if (layout.depth == 8) {
        std::copy_n(FreeImage_GetPalette(const_cast<FIBITMAP *>(bitmap)), 256, FreeImage_GetPalette(thumbnail));
        FIBITMAP *mutableBitmap = const_cast<FIBITMAP *>(bitmap);
        FreeImage_SetTransparencyTable(thumbnail, FreeImage_GetTransparencyTable(mutableBitmap),
                                       int(FreeImage_GetTransparencyCount(mutableBitmap)));
    }
    return thumbnail;
}

FIBITMAP *AllocateFor(const TargaLayout &layout, int height)
{
    const int width = layout.width;
    switch (TargaBitmapDepth(layout)) {
    case 8:
        return FreeImage_Allocate(width, height, 8);
    case 16:
        return FreeImage_Allocate(width, height, 16, FI16_555_RED_MASK, FI16_555_GREEN_MASK, FI16_555_BLUE_MASK);
    default:
        return FreeImage_Allocate(width, height, int(TargaBitmapDepth(layout)), FI_RGBA_RED_MASK,
                                  FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    }
}

} // namespace

FIBITMAP *AllocateTargaBitmap(void *source, int64_t size, TargaReadAt readAt, const TargaLayout &layout,
                              bool oneLine)
{
    FIBITMAP *bitmap = AllocateFor(layout, oneLine ? 1 : layout.height);
    if (!bitmap)
        return nullptr;
    // Grey+alpha files keep the plain grey palette, map or not, and no stamp.
    if (IsGreyAlphaTarga(layout))
        return bitmap;
    // Only a colour-mapped picture takes its map; another kind's map is skipped.
    const bool colourMapped = layout.imageType == 1 || layout.imageType == 9;
    if (colourMapped && !ReadColourMap(source, readAt, layout, bitmap)) {
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    if (FIBITMAP *thumbnail = ReadThumbnail(source, size, readAt, layout, bitmap)) {
        FreeImage_SetThumbnail(bitmap, thumbnail);
        FreeImage_Unload(thumbnail);
    }
    return bitmap;
}

FIBITMAP *DecodeTarga(void *source, int64_t size, TargaReadAt readAt, const TargaLayout &layout)
{
    FIBITMAP *bitmap = AllocateTargaBitmap(source, size, readAt, layout, false);
    if (!bitmap)
        return nullptr;
    TargaRowReader reader = OpenTargaRows(source, size, readAt, layout);
    for (int row = 0; row < layout.height; ++row)
        if (!ReadTargaRow(reader, row, FreeImage_GetScanLine(bitmap, TargaLineOfRow(layout, row)))) {
            FreeImage_Unload(bitmap);
            return nullptr;
        }
    return bitmap;
}
