// One preview picture: what a conversion with a run record would write for
// its input, made through the conversion's own stages and encoder, with the
// encoding kept in memory and decoded back, so that the picture shows the
// encoder's artefacts. Nothing is written to disk.
#pragma once

#include "engine/records/file_faults.h"
#include "engine/records/picture_result.h"
#include "engine/records/run_record.h"

#include <FreeImage.h>
#include <QByteArray>
#include <cstdint>
#include <functional>

struct PreviewPicture {
    FIBITMAP *before = nullptr;  // the input as the decoder gave it, when asked for
    FIBITMAP *after = nullptr;   // the decoded encoding, when decoded
    QByteArray encoded;          // the encoding, when a picture was made
    int32_t formatId = -1;       // the encoding's format
    int width = 0;               // the encoded picture's size
    int height = 0;
    int64_t encodedBytes = 0;    // the size the output file would have
    FileFault fault = FileFault::None;  // why there is no picture; None when superseded
    bool superseded = false;     // stopped because a newer render is wanted
    bool draft = false;          // a draft at the view's scale (after is the drawn picture), not the output
};

struct PreviewDrafts;

// Unloads both bitmaps.
void ReleasePreviewPicture(PreviewPicture &picture);

// Renders the input file on the calling thread, in a file record of its
// own as a run worker converts in. wanted() is asked between the steps; once it says false
// the render stops with superseded set. withBefore also hands back a copy of
// the loaded input. decodeAfter false leaves a JPEG encoding undecoded, for
// the caller to decode as far as it shows it; other formats are decoded.
// With drafts, a draft at the view's scale is handed on first where one
// helps (engine/preview/preview_draft.h).
PreviewPicture RenderPreview(const RunRecord &record, const QString &input, bool withBefore, bool decodeAfter,
                             const std::function<bool()> &wanted, const PreviewDrafts *drafts = nullptr);

// The encoding decoded whole, as a viewer of the written file shows it (a
// JPEG with the library's accurate DCT and smooth upsampling), or
// FileFault::CannotDecode when the decoder refuses.
PictureResult DecodeEncoding(const QByteArray &encoded, int32_t formatId);
