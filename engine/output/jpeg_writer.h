// Our JPEG writer over libjpeg-turbo: for every set of options and picture it
// takes, the very bytes FreeImage's JPEG save writes (the same library,
// the same parameters, the same markers), with the rows handed over in the
// bitmap's own byte order instead of copied and swapped.
#pragma once

#include "engine/records/file_faults.h"
#include "engine/records/jpeg_options.h"

#include <FreeImage.h>
#include <cstddef>
#include <cstdint>

// Where the encoded bytes go; false from write ends the encoding.
struct JpegSink {
    void *context;
    bool (*write)(void *context, const uint8_t *bytes, size_t count);
};

// The picture's rows, top row first (index 0), laid out as the lines of the
// bitmap describing it: grey or palette bytes, BGR, or BGRA of which the
// alpha byte is left out.
struct JpegRows {
    void *context;
    const uint8_t *(*row)(void *context, int index);
};

// True when WriteJpegBitmap writes what FreeImage_Save writes for the
// bitmap with the flags made from the same options (JpegSaveFlags,
// engine/output/saving.h): 24-bit colour and 8-bit grey or palette pictures
// without metadata or colour profile. Every other bitmap is FreeImage's to save.
bool JpegWriterTakes(FIBITMAP *bitmap);

// The most memory the encoder itself holds for a picture of that size and
// depth (8: one component, else three) with those options: its working rows,
// and with progressive or optimised coding every coefficient of the picture,
// which libjpeg keeps until the last scan is written.
uint64_t JpegEncoderBytes(uint64_t width, uint64_t height, unsigned bpp, const JpegOptions &options);

// Encodes the bitmap's own lines. None when written, FileFault::OutOfMemory
// when the library's memory failed, FileFault::EncoderRefused for any other
// stop (the sink's refusal included).
FileFault WriteJpegBitmap(FIBITMAP *bitmap, const JpegOptions &options, JpegSink sink);

// Encodes height rows of description's width and layout; description gives
// depth, palette, resolution and thumbnail, its pixels are not read. A 32-bit
// description stands for the 24-bit bitmap it converts into: its alpha is
// dropped and, as by that conversion, its thumbnail. Ends as WriteJpegBitmap.
FileFault WriteJpegRows(FIBITMAP *description, int height, JpegRows rows, const JpegOptions &options,
                        JpegSink sink);
