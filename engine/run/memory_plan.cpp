#include "engine/run/memory_plan.h"

#include "engine/records/bitmap_memory.h"
#include "engine/output/jpeg_writer.h"
#include "engine/records/job_record.h"
#include "engine/stages/pixel_stages.h"

#include <algorithm>

uint64_t ConversionPeakBytes(uint64_t width, uint64_t height, unsigned bpp, const RunRecord &run,
                             const FileJobRecord &job)
{
    StageShape shape{width, height, bpp, bpp};
    uint64_t peak = BitmapBytes(width, height, bpp);
    // Each stage that changes the picture holds its input and what it allocates.
    for (const PixelStage &stage : PixelStages()) {
        if (!stage.changes(shape, run, job))
            continue;
        peak = std::max(peak, BitmapBytes(shape.width, shape.height, shape.bpp) + stage.extraBytes(shape, run, job));
        shape = stage.result(shape, run, job);
    }
    // The encoder reads the finished picture.
    return std::max(peak, BitmapBytes(shape.width, shape.height, shape.bpp)
                              + JpegEncoderBytes(shape.width, shape.height, shape.bpp, run.job.jpegOptions));
}
