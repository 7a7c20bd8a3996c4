#include "engine/preview/preview_worker.h"

#include "engine/preview/preview_draft.h"
#include "platform/console.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace {

std::mutex previewMutex;
std::condition_variable previewWaiting;
std::optional<PreviewRequest> waiting;   // guarded by previewMutex
bool stopping = false;                   // guarded by previewMutex
std::atomic<uint64_t> newest{0};
std::atomic<bool> rendering{false};      // set with the request taken, under previewMutex
std::mutex deliveryMutex;                // held while the delivery is changed or called
PreviewDelivery delivery;                // guarded by deliveryMutex
std::thread renderThread;

// Hands a finished render on, unless it is stale or nobody receives it.
void Deliver(PreviewPicture &picture, uint64_t number, const PreviewRequest &request)
{
    std::lock_guard lock(deliveryMutex);
    if (picture.superseded || newest != number || !delivery) {
        ReleasePreviewPicture(picture);
        return;
    }
    delivery(std::move(picture), number, request);
}

// The encoding decoded whole, as a render at 1:1 hands it on.
PreviewPicture Decoded(const PreviewRequest &request)
{
    PreviewPicture picture;
    const PictureResult decoded = DecodeEncoding(request.decode, request.formatId);
    picture.after = decoded.bitmap;
    if (picture.after == nullptr) {
        picture.fault = decoded.fault;
        return picture;
    }
    picture.encoded = request.decode;
    picture.formatId = request.formatId;
    picture.encodedBytes = request.decode.size();
    picture.width = int(FreeImage_GetWidth(picture.after));
    picture.height = int(FreeImage_GetHeight(picture.after));
    return picture;
}

PreviewPicture Rendered(const PreviewRequest &request, uint64_t number, PreviewDraftSource &source)
{
    const auto wanted = [number] { return newest == number; };
    if (!request.decode.isEmpty())
        return Decoded(request);
    PreviewDrafts drafts;
    drafts.fitWidth = request.fitWidth;
    drafts.fitHeight = request.fitHeight;
    drafts.source = &source;
    drafts.atScale = request.onThread;
    drafts.deliver = [&](FIBITMAP *drawn) {
        PreviewPicture draft;
        draft.draft = true;
        draft.after = drawn;
        draft.width = int(FreeImage_GetWidth(drawn));
        draft.height = int(FreeImage_GetHeight(drawn));
        Deliver(draft, number, request);
    };
    // Fitted to the view, a JPEG encoding is decoded only as far as the view shows it.
    return RenderPreview(request.record, request.input, request.withBefore, !request.Fitted(), wanted,
                         request.Fitted() ? &drafts : nullptr);
}

void RenderLoop()
{
    // The input reduced for drafts, kept while the thread runs.
    PreviewDraftSource source;
    for (;;) {
        PreviewRequest request;
        uint64_t number = 0;
        {
            std::unique_lock lock(previewMutex);
            previewWaiting.wait(lock, [] { return stopping || waiting.has_value(); });
            if (stopping)
                return;
            request = std::move(*waiting);
            waiting.reset();
            number = newest;
            rendering = true;
        }
        if (request.onThread)
            request.onThread(1.0);
        PreviewPicture picture = Rendered(request, number, source);
        Deliver(picture, number, request);
        rendering = false;
    }
}

// A thread still running when the process ends is stopped, not left to
// std::terminate.
struct StopAtExit {
    ~StopAtExit() { StopPreviewThread(); }
} stopAtExit;

} // namespace

void SetPreviewDelivery(PreviewDelivery handler)
{
    std::lock_guard lock(deliveryMutex);
    delivery = std::move(handler);
}

bool PreviewRenderUnderWay()
{
    return rendering;
}

uint64_t RequestPreview(PreviewRequest request)
{
    uint64_t number = 0;
    {
        std::lock_guard lock(previewMutex);
        waiting = std::move(request);
        number = ++newest;
        stopping = false;
    }
    if (!renderThread.joinable())
        renderThread = std::thread([] {
            try {
                RenderLoop();
            } catch (const std::bad_alloc &) {
                EndOutOfMemory();
            }
        });
    previewWaiting.notify_one();
    return number;
}

uint64_t SupersedePreview()
{
    std::lock_guard lock(previewMutex);
    waiting.reset();
    return ++newest;
}

uint64_t NewestPreviewRequest()
{
    return newest;
}

void StopPreviewThread()
{
    {
        std::lock_guard lock(previewMutex);
        waiting.reset();
        stopping = true;
        ++newest;  // a render under way stops at its next step
    }
    previewWaiting.notify_one();
    if (renderThread.joinable())
        renderThread.join();
}
