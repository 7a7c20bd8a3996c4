// What one file's conversion will hold at most, known from the picture's
// size and depth before it is decoded, so that the file reserves its memory
// once (waiting for it when other files hold it) and a picture that could
// never fit is refused before anything large is allocated. The stages check
// their own needs against this reservation as they go (engine/bitmap_memory.h).
#pragma once

#include "engine/run_state.h"

#include <cstdint>

// Which of the optional stages the run's settings turn on.
bool ColourStagesOn(const RunRecord &run);
bool DrawingStagesOn(const RunRecord &run);

// Whether the output depth stage converts a picture of currentBpp that was
// loaded at loadedBpp (it makes a copy then).
bool DepthConversionNeeded(unsigned currentBpp, unsigned loadedBpp, const ConversionJobRecord &job);

// The depth the resize stage gives a picture of bpp.
unsigned ResizedDepth(unsigned bpp);

// What the resize stage allocates beside its input.
uint64_t ResizeStageBytes(uint64_t width, uint64_t height, unsigned bpp, uint64_t newWidth, uint64_t newHeight);

// What the frame and watermark stages allocate beside a picture of bpp.
uint64_t DrawingStageBytes(uint64_t width, uint64_t height, unsigned bpp, const RunRecord &run);

// The most bytes the conversion of a width x height picture loaded at bpp
// holds at once: the decoded picture, then for each stage that is on its
// input and everything it allocates (rotation, resize, the colour stages,
// frame and watermark, the output depth) and the encoder's own memory, as the
// stages themselves count it.
uint64_t ConversionPeakBytes(uint64_t width, uint64_t height, unsigned bpp, const RunRecord &run,
                             const ConversionJobRecord &job);
