// Colour stages: brightness/contrast/gamma/invert, greyscale and threshold,
// driven by the run's AdjustmentSettings. Each returns the bitmap the next
// stage uses.
#pragma once

#include "engine/records/run_record.h"

#include <FreeImage.h>

FIBITMAP *ColourAdjustStage(FIBITMAP *bitmap, const RunRecord &run);
FIBITMAP *GreyscaleStage(FIBITMAP *bitmap, const RunRecord &run);
FIBITMAP *ThresholdStage(FIBITMAP *bitmap, const RunRecord &run);
