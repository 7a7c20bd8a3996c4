// A Targa file converted to JPEG row by row, for a conversion whose stages
// leave the pixels alone: rows go from the file to the encoder as they are
// read (in the encoder's top-down order: raw rows read from wherever they lie,
// RLE rows decoded ahead), never the whole picture at once. The bytes are
// those of loading the picture, bringing it to the output depth and saving it.
#pragma once

#include "engine/saving.h"
#include "engine/targa_check.h"

#include <QString>
#include <cstdio>
#include <vector>

// True when a picture of that layout reaches that JPEG depth row by row.
bool StreamsToJpeg(const TargaLayout &layout, int outputBpp);

// The rows and the encoder at work at once: the memory a streamed file holds
// besides the encoder's own.
uint64_t StreamBytes(const TargaLayout &layout);

// Encodes the checked file into a temporary file in folder;
// rowStarts are those the check noted (none for a raw file). A failure notes
// its reason.
EncodedOutput StreamTargaToJpeg(FILE *file, int64_t size, const TargaLayout &layout,
                                std::vector<TargaRleCursor> rowStarts, int outputBpp, int32_t flags,
                                const FolderHandle &folder);
