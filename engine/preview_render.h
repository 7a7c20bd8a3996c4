// One preview picture: what a conversion with a run record would write for
// its input, made through the conversion's own stages and encoder, with the
// encoding kept in memory and decoded back, so that the picture shows the
// encoder's artefacts. Nothing is written to disk.
#pragma once

#include "engine/file_faults.h"
#include "engine/run_state.h"

#include <FreeImage.h>
#include <cstdint>
#include <functional>

struct PreviewPicture {
    FIBITMAP *before = nullptr;  // the input as the decoder gave it, when asked for
    FIBITMAP *after = nullptr;   // the decoded encoding
    int64_t encodedBytes = 0;    // the size the output file would have
    FileFault fault = FileFault::None;  // why there is no picture; None when superseded
    bool superseded = false;     // stopped because a newer render is wanted
};

// Unloads both bitmaps.
void ReleasePreviewPicture(PreviewPicture &picture);

// Renders record.job.inputPath on the calling thread, in a copy of its job
// record as a run worker converts in. wanted() is asked between the steps; once it says false
// the render stops with superseded set. withBefore also hands back a copy of
// the loaded input.
PreviewPicture RenderPreview(const RunRecord &record, bool withBefore, const std::function<bool()> &wanted);

// The bitmap (taken over and unloaded once encoded) encoded into memory with
// a format and flags and decoded back; null (reason noted) when the encoder
// or the decoder refuses. bytes: the encoding's size.
FIBITMAP *EncodeAndDecode(FIBITMAP *bitmap, int32_t formatId, int32_t flags, int64_t &bytes);
