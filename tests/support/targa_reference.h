// A second, plain reading of checked Targa files for the tests and the
// differential fuzz target: pixel by pixel, straight from the format's
// definition, with none of the reader's windows, row indexes or FreeImage's
// bitmap layouts. It tells which files FreeImage 3.18 reads as the format
// defines them, so that our reader must give FreeImage's very bitmap there
// and this reading's colours everywhere.
#pragma once

#include "engine/targa/targa_layout.h"

#include <FreeImage.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct ReferencePixel {
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;
    bool operator==(const ReferencePixel &) const = default;
};

// True when FreeImage 3.18 reads the checked file as the format defines it.
// It does not where it takes a 15-bit map entry for one byte, reads a map
// that a true-colour or grey file carries as pixels, puts a map that starts
// past index 0 short of its last entries, reads RLE data through a cache of
// (data bytes / rows) bytes that cannot hold a packet header and a pixel, or
// writes a 15-bit file's postage stamp past the end of its bitmap.
inline bool FreeImageReadsTargaAlike(const uint8_t *data, int64_t size, const TargaLayout &layout)
{
    const bool colourMapped = layout.imageType == 1 || layout.imageType == 9;
    const int pixelBytes = (layout.depth + 7) / 8;
    if (layout.mapType == 1 && (layout.mapEntryBits == 15 || !colourMapped || layout.mapFirst > 0))
        return false;
    if (IsRleTarga(layout) && (size - layout.pixelOffset) / layout.height <= pixelBytes)
        return false;
    const bool footer = size >= 26 && std::memcmp(data + size - 18, "TRUEVISION-XFILE.", 18) == 0;
    return !(layout.depth == 15 && footer);
}

namespace targa_reference {

inline ReferencePixel FromWord(unsigned word)
{
    auto five = [](unsigned v) { return uint8_t((v & 0x1f) * 0xff / 0x1f); };
    return {five(word >> 10), five(word >> 5), five(word), 255};
}

inline ReferencePixel FromBytes(const uint8_t *p, int bits)
{
    switch (bits) {
    case 15:
    case 16: return FromWord(unsigned(p[0] | p[1] << 8));
    case 24: return {p[2], p[1], p[0], 255};
    default: return {p[2], p[1], p[0], p[3]};
    }
}

inline ReferencePixel Colour(const uint8_t *data, const TargaLayout &layout, const uint8_t *pixel)
{
    const bool colourMapped = layout.imageType == 1 || layout.imageType == 9;
    if (colourMapped) {
        const int entry = pixel[0] - layout.mapFirst;
        if (entry < 0 || entry >= layout.mapLength)
            return {pixel[0], pixel[0], pixel[0], 255};  // the grey ramp of an 8-bit bitmap
        const int entryBytes = (layout.mapEntryBits + 7) / 8;
        return FromBytes(data + layout.mapOffset + int64_t(entry) * entryBytes, layout.mapEntryBits);
    }
    if (layout.imageType == 3 || layout.imageType == 11)
        return {pixel[0], pixel[0], pixel[0], 255};  // grey; a grey+alpha file's alpha is dropped
    ReferencePixel colour = FromBytes(pixel, layout.depth);
    return colour;
}

} // namespace targa_reference

// The picture of a checked file, top row first, left to right.
inline std::vector<ReferencePixel> ReferenceTargaPixels(const uint8_t *data, int64_t size, const TargaLayout &layout)
{
    const int width = layout.width;
    const int height = layout.height;
    const int pixelBytes = (layout.depth + 7) / 8;
    std::vector<ReferencePixel> picture(size_t(width) * size_t(height));
    int64_t at = layout.pixelOffset;
    const int64_t pixels = int64_t(width) * height;
    auto put = [&](int64_t n, const uint8_t *pixel) {
        const int64_t fileRow = n / width;
        const int64_t column = n % width;
        const int64_t x = TargaRightToLeft(layout) ? width - 1 - column : column;
        const int64_t y = TargaTopToBottom(layout) ? fileRow : height - 1 - fileRow;
        picture[size_t(y * width + x)] = targa_reference::Colour(data, layout, pixel);
    };
    for (int64_t n = 0; n < pixels && at < size;) {
        if (!IsRleTarga(layout)) {
            put(n++, data + at);
            at += pixelBytes;
            continue;
        }
        const int count = (data[at] & 0x7f) + 1;
        const bool repeat = data[at] & 0x80;
        ++at;
        for (int k = 0; k < count && n < pixels; ++k) {
            put(n++, data + at);
            if (!repeat)
                at += pixelBytes;
        }
        if (repeat)
            at += pixelBytes;
    }
    return picture;
}

// The same picture as a bitmap holds it: palette (and transparency table),
// 5-5-5 words, BGR or BGRA lines.
inline std::vector<ReferencePixel> BitmapPixels(FIBITMAP *bitmap)
{
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    const unsigned depth = FreeImage_GetBPP(bitmap);
    const RGBQUAD *palette = FreeImage_GetPalette(bitmap);
    const BYTE *alphas = FreeImage_GetTransparencyTable(bitmap);
    const unsigned alphaCount = FreeImage_GetTransparencyCount(bitmap);
    std::vector<ReferencePixel> picture;
    for (unsigned y = 0; y < height; ++y) {
        const BYTE *line = FreeImage_GetScanLine(bitmap, int(height - 1 - y));
        for (unsigned x = 0; x < width; ++x) {
            if (depth == 8) {
                const RGBQUAD &entry = palette[line[x]];
                picture.push_back({entry.rgbRed, entry.rgbGreen, entry.rgbBlue,
                                   uint8_t(line[x] < alphaCount ? alphas[line[x]] : 255)});
            } else if (depth == 16) {
                picture.push_back(targa_reference::FromWord(unsigned(line[2 * x] | line[2 * x + 1] << 8)));
            } else {
                const BYTE *p = line + x * (depth / 8);
                picture.push_back({p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE],
                                   uint8_t(depth == 32 ? p[FI_RGBA_ALPHA] : 255)});
            }
        }
    }
    return picture;
}

// The first pixel where the two pictures differ, empty when none does.
inline std::string PictureDifference(const std::vector<ReferencePixel> &ours,
                                     const std::vector<ReferencePixel> &reference, int width)
{
    if (ours.size() != reference.size())
        return "picture sizes differ";
    for (size_t i = 0; i < ours.size(); ++i)
        if (!(ours[i] == reference[i])) {
            auto text = [](const ReferencePixel &p) {
                return std::to_string(p.red) + "," + std::to_string(p.green) + "," + std::to_string(p.blue) + ","
                    + std::to_string(p.alpha);
            };
            return "pixel (" + std::to_string(i % size_t(width)) + ", " + std::to_string(i / size_t(width))
                + "): " + text(ours[i]) + " against " + text(reference[i]);
        }
    return {};
}
