// The preview's render thread: renders the newest request only. A request
// made while an older one renders supersedes it; the older render stops at
// its next step and its picture is never delivered. Requests carry the same
// run record a conversion run is started with. Beside it a draft thread draws
// a fitted request's draft from the input kept reduced at once, even while the
// render thread still finishes an older request's step.
#pragma once

#include "engine/preview/preview_render.h"
#include "engine/preview/preview_request.h"

#include <cstdint>
#include <functional>

// Receives each finished render and each draft on the thread that made it,
// with the number its request got and the request itself; it owns the
// picture's bitmaps from then on. A request's draft comes at most once and
// never after its output. A render that a
// newer request superseded is never delivered. Changing the receiver waits
// for a delivery under way, never for a render: a render still running
// then goes to the new receiver only if it is still the newest request.
using PreviewDelivery =
    std::function<void(PreviewPicture picture, uint64_t number, const PreviewRequest &request)>;
void SetPreviewDelivery(PreviewDelivery delivery);

// Whether a render is under way (taken from the queue and not yet handed on).
bool PreviewRenderUnderWay();

// Queues a request in place of any waiting one and returns its number
// (counting up from 1); starts the thread when it is not running.
uint64_t RequestPreview(PreviewRequest request);

// Drops a waiting request and makes a render under way stale, without a new
// one (the window shows a refusal instead); returns the new newest number.
uint64_t SupersedePreview();

// The number of the newest request; a delivery with a smaller one is stale.
uint64_t NewestPreviewRequest();

// Drops a waiting request, lets a render under way stop and waits for both
// threads to end, the render's current step included; the kept input goes. Harmless when it is not
// running. SupersedePreview is the way that never waits.
void StopPreviewThread();
