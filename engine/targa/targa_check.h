// Structural check of a Targa file before any decoder sees it: the header, the
// ID field, the colour map and the pixel data size (RLE packets are walked, not
// decoded). Nothing is allocated for pixels.
#pragma once

#include "engine/records/bitmap_memory.h"
#include "engine/records/file_faults.h"
#include "engine/records/picture_result.h"
#include "engine/targa/targa_layout.h"

#include <FreeImage.h>
#include <cstdint>
#include <cstdio>
#include <vector>

// None when the file is consistent and complete (and fills layout when
// given); otherwise what is wrong with it.
FileFault TargaFault(void *source, int64_t size, TargaReadAt readAt, TargaLayout *layout);

// True when the file is consistent and complete; fills layout when given.
bool CheckTarga(void *source, int64_t size, TargaReadAt readAt, TargaLayout *layout);

// The same over a memory block.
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
// file (engine/records/bitmap_memory.h), then our decoder (engine/targa/targa_read.h):
// the picture, or for a refused file the reason.
// peak: what the file's conversion holds at most for the checked picture,
// reserved (ReserveFilePeak) before it is decoded; none reserves the decoded
// picture alone.
PictureResult LoadCheckedTargaFile(FILE *file, const PeakBytesOf &peak = {});
PictureResult LoadCheckedTargaMemory(const uint8_t *data, int64_t size, const PeakBytesOf &peak = {});
