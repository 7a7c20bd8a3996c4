// Structural check of a Targa file before any decoder sees it: the header, the
// ID field, the colour map and the pixel data size (RLE packets are walked, not
// decoded). Nothing is allocated for pixels.
#pragma once

#include "engine/file_faults.h"

#include <FreeImage.h>
#include <cstdint>
#include <cstdio>
#include <vector>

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

// Where decoding stands in RLE data: the next byte to read and what is left
// of the packet begun (a repeated value stays at position until used up).
struct TargaRleCursor {
    int64_t position = 0;
    int pending = 0;
    bool repeat = false;
};

bool IsRleTarga(const TargaLayout &layout);
int TargaAlphaBits(const TargaLayout &layout);
bool TargaTopToBottom(const TargaLayout &layout);
bool TargaRightToLeft(const TargaLayout &layout);

// Reads exactly length bytes at offset; false when the source ends first.
using TargaReadAt = bool (*)(void *source, int64_t offset, void *buffer, int64_t length);

// None when the file is consistent and complete (and fills layout when
// given); otherwise what is wrong with it.
FileFault TargaFault(void *source, int64_t size, TargaReadAt readAt, TargaLayout *layout);

// True when the file is consistent and complete; fills layout when given.
bool CheckTarga(void *source, int64_t size, TargaReadAt readAt, TargaLayout *layout);

// The same over an open file (its position is left undefined) or a memory block.
bool CheckTargaFile(FILE *file, TargaLayout *layout);
bool CheckTargaMemory(const uint8_t *data, int64_t size, TargaLayout *layout);

// The check over an open file; size becomes the file's size. With rowStarts,
// the packet walk of an RLE file also notes where each row begins.
FileFault CheckOpenTarga(FILE *file, int64_t &size, TargaLayout &layout,
                         std::vector<TargaRleCursor> *rowStarts = nullptr);

// The width and height a Targa header names; false for a file too short.
bool ReadTargaSize(FILE *file, int &width, int &height);

// Reads from an open file at an offset (the callback the file check uses).
bool ReadFileAt(void *file, int64_t offset, void *buffer, int64_t length);

// FreeImage handle I/O over a stdio stream.
FreeImageIO StdioFreeImageIO();

// The guarded load: the check, the memory the picture needs reserved for the
// file (engine/bitmap_memory.h), then our decoder (engine/targa_read.h). Null
// for a refused file, with the reason noted (engine/file_faults.h).
FIBITMAP *LoadCheckedTargaFile(FILE *file);
FIBITMAP *LoadCheckedTargaMemory(const uint8_t *data, int64_t size);
