// The pixel rows of a checked Targa file, one file row at a time, already in
// the layout of the bitmap it loads into: 8-bit indices or grey, 16-bit
// 5-5-5 words, 24-bit BGR, 32-bit BGRA, the grey byte of a grey+alpha pair;
// mirrored when the file's rows run right to left. Raw rows are read straight
// from the file in any order; RLE rows are decoded from a large window in
// file order, or in any order once their starts have been indexed.
#pragma once

#include "engine/targa/targa_layout.h"

#include <cstdint>
#include <vector>

struct TargaRowReader {
    void *source = nullptr;
    int64_t size = 0;
    TargaReadAt readAt = nullptr;
    TargaLayout layout;
    std::vector<uint8_t> window;
    int64_t windowStart = 0;
    int64_t windowLength = 0;
    TargaRleCursor cursor;
    int nextRow = 0;                        // the RLE row cursor stands at
    std::vector<TargaRleCursor> rowStarts;  // RLE rows' starts, once indexed
};

// The layout must come from a successful CheckTarga of the same source.
TargaRowReader OpenTargaRows(void *source, int64_t size, TargaReadAt readAt, const TargaLayout &layout);

// Hands over the RLE rows' starts the check noted, so that rows are read in
// any order without a walk of their own.
void SetTargaRowStarts(TargaRowReader &reader, std::vector<TargaRleCursor> rowStarts);

// Bits per pixel of the bitmap a layout loads into.
unsigned TargaBitmapDepth(const TargaLayout &layout);

// The bitmap line (0 = bottom) a file row lands on.
int TargaLineOfRow(const TargaLayout &layout, int fileRow);

// Writes the file row's width pixels to out; false when the source fails.
// RLE rows are read in file order without cost; another order first walks
// the packets once to index every row's start.
bool ReadTargaRow(TargaRowReader &reader, int fileRow, uint8_t *out);

// Whether consecutive file rows come out of the file as they lie, so that
// ReadTargaRows reads many with one read: raw rows of the bitmap's own pixel
// size, left to right.
bool TargaRowsReadTogether(const TargaLayout &layout);

// Writes count consecutive file rows from firstFileRow on to out, in file
// order, one row's bytes after the other; false when the source fails. Only
// for a layout TargaRowsReadTogether accepts.
bool ReadTargaRows(TargaRowReader &reader, int firstFileRow, int count, uint8_t *out);
