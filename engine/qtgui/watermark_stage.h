// The text or image watermark.
#pragma once

#include "engine/records/job_record.h"
#include "engine/records/run_record.h"

#include <FreeImage.h>
#include <QPoint>

// W and H are the picture's size after the resize stage. Any watermark
// setting of the run widens the picture to 24 bits; the watermark is then
// drawn, rotated, cropped to fit and blended over the picture at its place.
// A text watermark notes the file's result size and depth in job first, for
// the placeholders it shows.
FIBITMAP *WatermarkStage(FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &job);

// The watermark WatermarkStage lays over a W x H picture and its top-left
// corner (x, y) (it is left out where it does not fit), or null when there is
// none; owned
// tells whether the caller unloads it (the run's shared image is not).
FIBITMAP *PlacedWatermark(int W, int H, const RunRecord &run, FileJobRecord &job, int &x, int &y, bool &owned);

// The run's image watermark as every file places it: the picture decoded,
// greyed and at its opacity, rotated; null for a run without one or when the
// picture cannot be read. The stage only reads it (RunRecord.watermarkImage),
// so files side by side share it.
FIBITMAP *MakeRunImageWatermark(const RunRecord &run);

// The watermark cropped to its top-left part where it would reach past the
// picture (or the frame, with the Frame boundary) from its offsets; null,
// the watermark unloaded, when nothing of it remains.
FIBITMAP *ClipWatermark(FIBITMAP *watermark, int W, int H, const RunRecord &run);

// Top-left corner of the watermark on the picture by the active kind's
// position, offsets and boundary.
QPoint PlaceWatermark(int W, int H, int watermarkWidth, int watermarkHeight, const RunRecord &run);
