// What one file's conversion will hold at most, known from the picture's
// size and depth before it is decoded, so that the file reserves its memory
// once (waiting for it when other files hold it) and a picture that could
// never fit is refused before anything large is allocated. The stages check
// their own needs against this reservation as they go (engine/records/bitmap_memory.h).
#pragma once

#include "engine/records/job_record.h"
#include "engine/records/run_record.h"

#include <cstdint>

// The most bytes the conversion of a width x height picture loaded at bpp
// holds at once: the decoded picture, then for each stage of the stage table
// (engine/stages/pixel_stages.h) that changes it its input and everything it
// allocates, and the encoder's own memory, as the stages themselves count it.
uint64_t ConversionPeakBytes(uint64_t width, uint64_t height, unsigned bpp, const RunRecord &run,
                             const FileJobRecord &job);
