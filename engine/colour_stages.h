// Colour stages: brightness/contrast/gamma/invert, greyscale and threshold,
// driven by AdjustmentSettings. Each returns the bitmap the next stage uses.
#pragma once

#include <FreeImage.h>

FIBITMAP *ColourAdjustStage(FIBITMAP *bitmap);
FIBITMAP *GreyscaleStage(FIBITMAP *bitmap);
FIBITMAP *ThresholdStage(FIBITMAP *bitmap);
