// What the Targa check learns of a file's header, and how readers reach the
// file's bytes: shared by the check, the stream reader and the decoders.
#pragma once

#include <cstdint>

struct TargaLayout {
    int imageType = 0;     // 1, 2, 3 raw; 9, 10, 11 RLE
    int width = 0;
    int height = 0;
    int depth = 0;         // bits per pixel
    int descriptor = 0;    // alpha bits (low nibble) and origin (bits 4, 5)
    int mapType = 0;       // 1 when a colour map follows the ID field
    int mapFirst = 0;      // index of the first map entry
    int mapLength = 0;     // number of map entries
    int mapEntryBits = 0;
    int64_t mapOffset = 0;
    int64_t pixelOffset = 0;
};

inline bool IsRleTarga(const TargaLayout &layout) { return layout.imageType >= 9; }
inline int TargaAlphaBits(const TargaLayout &layout) { return layout.descriptor & 0x0f; }
inline bool TargaTopToBottom(const TargaLayout &layout) { return layout.descriptor & 0x20; }
inline bool TargaRightToLeft(const TargaLayout &layout) { return layout.descriptor & 0x10; }

// Where decoding stands in RLE data: the next byte to read and what is left
// of the packet begun (a repeated value stays at position until used up).
struct TargaRleCursor {
    int64_t position = 0;
    int pending = 0;
    bool repeat = false;
};

// Reads exactly length bytes at offset; false when the source ends first.
using TargaReadAt = bool (*)(void *source, int64_t offset, void *buffer, int64_t length);
