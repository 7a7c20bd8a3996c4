// Colour stages: brightness/contrast/gamma/invert, greyscale and threshold,
// driven by AdjustmentSettings. Each returns the bitmap the next stage uses.
#pragma once

#include <FreeImage.h>

FIBITMAP *ColourAdjustStage(FIBITMAP *bitmap);
// Whether any of the three is set to change pixels.
bool ColourStagesChangePixels();
FIBITMAP *GreyscaleStage(FIBITMAP *bitmap);
FIBITMAP *ThresholdStage(FIBITMAP *bitmap);
