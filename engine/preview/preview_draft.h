// The preview's draft: the output drawn at the scale of a fitted view, from
// the input reduced to that scale and every stage's lengths scaled with it,
// so that a change shows at once while the output itself is made.
#pragma once

#include "engine/records/job_record.h"
#include "engine/records/run_record.h"
#include "engine/stages/pixel_stages.h"

#include <FreeImage.h>
#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>

// The scale a draft is drawn at for a picture loaded as `loaded` shown in a
// view of fitWidth x fitHeight: the output's fitted size over its own. 0 when
// no draft is drawn: the view shows the output whole or nearly so (its pixels
// are then the output's at once), or a stage cannot be drawn at another scale
// (an image watermark, which is pasted at the size of its file).
double DraftScale(const StageShape &loaded, const RunRecord &run, const FileJobRecord &job, int fitWidth,
                  int fitHeight);

// The record a draft at `scale` is drawn with: every length in pixels (the
// resize's pixel sizes, the frame's sides, the watermark's offsets, padding
// and leading) scaled, none that was set falling to 0.
RunRecord DraftRecord(const RunRecord &run, double scale);

// A copy of the bitmap reduced to width x height (blocks averaged, then a
// smooth filter), or null when it cannot be allocated.
FIBITMAP *ReducedPicture(FIBITMAP *bitmap, int width, int height);

// The input reduced for drafts, kept from one render to the next: a change
// of a setting then draws its draft without loading the input. Shared by the
// preview's threads under its guard.
struct PreviewDraftSource;
void ForgetDraftSource(PreviewDraftSource &source);
struct PreviewDraftSource {
    std::mutex guard;          // held while the fields below are read or replaced
    QString key;               // the file and what its loading reads; empty: none kept
    StageShape loaded;         // the input as loaded whole
    int32_t inputBpp = 0;      // the depth its load noted
    FIBITMAP *reduced = nullptr;
    ~PreviewDraftSource() { ForgetDraftSource(*this); }
};

// What drafts a render draws: for a view of fitWidth x fitHeight, from the
// kept source, each drawn picture handed to `deliver` (which owns it then).
struct PreviewDrafts {
    int fitWidth = 0;
    int fitHeight = 0;
    PreviewDraftSource *source = nullptr;
    std::function<void(double scale)> atScale;  // on the drawing thread before a draft is drawn,
                                                // and back at 1 on the render thread after it
    std::function<void(FIBITMAP *drawn)> deliver;
    std::function<bool()> needed;               // false once this render's draft or output has been handed on
};

// Unless it is no longer needed: draws the draft from the kept source when it
// serves this file at this scale; true when one was handed on. Needs no load
// of the file.
bool DraftFromKept(const PreviewDrafts &drafts, const RunRecord &run, const FileJobRecord &job);

// Unless this render's draft was handed on already: keeps the input just
// loaded whole (not taken over) reduced for the drafts to come and draws the
// draft from it; true when it was handed on.
bool DraftFromLoaded(const PreviewDrafts &drafts, FIBITMAP *loaded, const RunRecord &run,
                     const FileJobRecord &job);
