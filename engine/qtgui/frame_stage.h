// The painted frame over the picture's border.
#pragma once

#include "engine/records/picture_result.h"
#include "engine/records/run_record.h"

#include <FreeImage.h>

// W and H are the picture's size after the resize stage. Any frame setting of
// the run widens the picture to 24 bits; a solid frame is then blended over
// its outer band with the frame's opacity. A picture it cannot draw on for
// want of memory is unloaded and refused as FileFault::OutOfMemory.
PictureResult FrameStage(FIBITMAP *bitmap, int W, int H, const RunRecord &run);

// The same over a band of rows of a W x H picture whose first row is row top
// (counted from the picture's top): the pixels FrameStage gives those rows.
PictureResult FrameRows(FIBITMAP *band, int top, int W, int H, const RunRecord &run);
