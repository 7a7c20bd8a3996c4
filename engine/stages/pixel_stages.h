// The pixel stages after loading, each declared once and in the order they
// run: whether a stage changes a picture, what it allocates beside it, the
// picture it leaves, how it is applied and whether it streams. The pipeline
// runs this table, the streamed conversion asks it whether a file may stream,
// and the memory plan adds up its figures (engine/run/memory_plan.h).
#pragma once

#include "engine/records/job_record.h"
#include "engine/records/picture_result.h"
#include "engine/records/run_record.h"

#include <FreeImage.h>
#include <cstdint>
#include <span>

// A picture as a stage meets it: its size and depth, and the depth it was
// loaded at (the output depth follows that one).
struct StageShape {
    uint64_t width = 0;
    uint64_t height = 0;
    unsigned bpp = 0;
    unsigned loadedBpp = 0;
};

// What the stages on rows prepare once a file, before its first band: the
// file's watermark and its top-left corner in the picture.
struct RowStagesState {
    FIBITMAP *watermark = nullptr;
    bool ownsWatermark = false;
    int x = 0;
    int y = 0;
};

// Prepares the state for a W x H picture; None, or why a stage cannot work.
// The state is released by ReleaseRowStages either way.
FileFault PrepareRowStages(RowStagesState &state, int W, int H, const RunRecord &run, FileJobRecord &job);
void ReleaseRowStages(RowStagesState &state);

// Where a band of rows lies: its first row counted from the picture's top,
// the picture's size, and the file's prepared state.
struct RowBand {
    int top = 0;
    int width = 0;
    int height = 0;
    const RowStagesState *state = nullptr;
};

// How a stage reaches the encoder when the rows go from the file to it.
enum class StageStreaming {
    None,       // only on a whole bitmap: a file it changes takes the bitmap path
    Rows,       // on each band of rows as they pass (applyToRows)
    DepthStep,  // the streamed reader's own depth conversion, or after stages
                // on rows the stage's own on each band
};

struct PixelStage {
    const char *name;
    // Whether the stage changes a picture of that shape under the run's settings.
    bool (*changes)(const StageShape &shape, const RunRecord &run, const FileJobRecord &job);
    // What it allocates beside its input when it changes it.
    uint64_t (*extraBytes)(const StageShape &shape, const RunRecord &run, const FileJobRecord &job);
    // The picture it leaves.
    StageShape (*result)(const StageShape &shape, const RunRecord &run, const FileJobRecord &job);
    // Applies it to a bitmap it takes over (a stage that is off hands it on):
    // the bitmap the next stage gets, or why there is none.
    PictureResult (*apply)(FIBITMAP *bitmap, const RunRecord &run, FileJobRecord &job);
    StageStreaming streaming;
    // For a stage on rows: the same on a band of rows, the picture's rows
    // in their final order (a band is a bitmap of whole rows).
    PictureResult (*applyToRows)(FIBITMAP *band, const RowBand &place, const RunRecord &run,
                                 FileJobRecord &job) = nullptr;
};

std::span<const PixelStage> PixelStages();

// The shape of a bitmap loaded at loadedBpp.
StageShape ShapeOf(FIBITMAP *bitmap, unsigned loadedBpp);

// Whether a picture of width x height reaches the encoder row by row: every
// stage that would change it streams.
bool StagesStream(uint64_t width, uint64_t height, const RunRecord &run, const FileJobRecord &job);

// Whether a stage on rows changes the picture: the streamed rows then go
// through ApplyRowStages band by band.
bool RowStagesOn(const RunRecord &run, const FileJobRecord &job);

// Whether the rows reach the encoder bottom row first (the vertical flip).
bool RowOrderReversed(const RunRecord &run);

// Whether the stages on rows leave count rows of a 24-bit picture from
// place.top on as they are: the watermark is the only one on and none of its
// rows (if it is drawn at all) lies among them. Such rows need no band.
bool RowStagesLeaveRows(const RowBand &place, int count, const RunRecord &run, const FileJobRecord &job);

// Every stage on rows and the output depth over a band it takes over, in the
// table's order: what the whole picture's stages make of these rows (and,
// over a band of one blank line, the description of the picture they make:
// depth, palette, resolution, thumbnail), or why a stage failed.
PictureResult ApplyRowStages(FIBITMAP *band, const RowBand &place, const RunRecord &run, FileJobRecord &job);
