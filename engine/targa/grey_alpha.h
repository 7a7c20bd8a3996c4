// 16-bit grey+alpha Targa (grey byte, then alpha byte per pixel), which
// FreeImage refuses: our reader loads it into an 8-bit grey bitmap, alpha
// dropped.
#pragma once

#include "engine/targa/targa_layout.h"

bool IsGreyAlphaTarga(const TargaLayout &layout);
