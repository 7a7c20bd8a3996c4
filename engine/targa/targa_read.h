// Our Targa decoder: for every file the check accepts, the bitmap FreeImage
// 3.18 loads from it (depth, masks, palette, transparency table, resolution,
// postage-stamp thumbnail and pixels), read with large reads, never pixel by
// pixel.
#pragma once

#include "engine/targa/targa_layout.h"

#include <FreeImage.h>

// The bitmap with its pixels left blank: everything but the rows; with
// oneLine, only one line high (what a row-by-row consumer needs to know of
// it). Null when it cannot be allocated.
FIBITMAP *AllocateTargaBitmap(void *source, int64_t size, TargaReadAt readAt, const TargaLayout &layout,
                              bool oneLine);

// The whole bitmap. The layout must come from a successful CheckTarga of the
// same source; null when the bitmap cannot be allocated or the source fails.
FIBITMAP *DecodeTarga(void *source, int64_t size, TargaReadAt readAt, const TargaLayout &layout);
