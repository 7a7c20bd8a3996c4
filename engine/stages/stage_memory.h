// What the stages that allocate by formula hold beside their input, as the
// stage table (engine/stages/pixel_stages.h) and the stages themselves count it.
#pragma once

#include "engine/records/run_record.h"

#include <cstdint>

// The depth the resize stage gives a picture of bpp.
unsigned ResizedDepth(unsigned bpp);

// What the resize stage allocates beside its input.
uint64_t ResizeStageBytes(uint64_t width, uint64_t height, unsigned bpp, uint64_t newWidth, uint64_t newHeight);

// What the frame and watermark stages allocate beside a picture of bpp.
uint64_t DrawingStageBytes(uint64_t width, uint64_t height, unsigned bpp, const RunRecord &run);
