// 16-bit grey+alpha Targa (grey byte, then alpha byte per pixel), which
// FreeImage refuses: decoded here into an 8-bit grey bitmap, alpha dropped.
#pragma once

#include "engine/targa_check.h"

#include <FreeImage.h>

bool IsGreyAlphaTarga(const TargaLayout &layout);

// The layout must come from a successful CheckTarga of the same source.
FIBITMAP *DecodeGreyAlphaTarga(void *source, int64_t size, TargaReadAt readAt,
                               const TargaLayout &layout);
