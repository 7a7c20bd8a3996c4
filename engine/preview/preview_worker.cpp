#include "engine/preview/preview_worker.h"

#include "engine/preview/preview_draft.h"
#include "engine/records/bitmap_memory.h"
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
std::condition_variable draftWaiting;
std::optional<PreviewRequest> waiting;   // guarded by previewMutex
// The newest fitted request again, for the draft thread, which draws its
// draft from the kept source while the render thread may still be busy
// with an older request.
std::optional<PreviewRequest> waitingDraft;  // guarded by previewMutex
bool stopping = false;                   // guarded by previewMutex
std::atomic<uint64_t> newest{0};
std::atomic<bool> rendering{false};      // set with the request taken, under previewMutex
std::mutex deliveryMutex;                // held while the delivery is changed or called
PreviewDelivery delivery;                // guarded by deliveryMutex
std::atomic<uint64_t> drafted{0};        // the newest request whose draft was handed on (under deliveryMutex)
std::atomic<uint64_t> finished{0};       // the newest request whose output was handed on (under deliveryMutex)
PreviewDraftSource keptSource;           // the input reduced for drafts, shared by both threads
std::thread renderThread;
std::thread draftThread;

// Hands a finished render or a draft on, unless it is stale or nobody
// receives it; a request's draft goes once and never after its output.
void Deliver(PreviewPicture &picture, uint64_t number, const PreviewRequest &request)
{
    std::lock_guard lock(deliveryMutex);
    const bool late = picture.draft && (drafted == number || finished == number);
    if (picture.superseded || newest != number || !delivery || late) {
        ReleasePreviewPicture(picture);
        return;
    }
    (picture.draft ? drafted : finished) = number;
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

PreviewDrafts DraftsFor(const PreviewRequest &request, uint64_t number)
{
    PreviewDrafts drafts;
    drafts.fitWidth = request.fitWidth;
    drafts.fitHeight = request.fitHeight;
    drafts.source = &keptSource;
    drafts.atScale = request.onThread;
    drafts.deliver = [&request, number](FIBITMAP *drawn) {
        PreviewPicture draft;
        draft.draft = true;
        draft.after = drawn;
        draft.width = int(FreeImage_GetWidth(drawn));
        draft.height = int(FreeImage_GetHeight(drawn));
        Deliver(draft, number, request);
    };
    drafts.needed = [number] { return drafted != number && finished != number && newest == number; };
    return drafts;
}

PreviewPicture Rendered(const PreviewRequest &request, uint64_t number)
{
    const auto wanted = [number] { return newest == number; };
    if (!request.decode.isEmpty())
        return Decoded(request);
    const PreviewDrafts drafts = DraftsFor(request, number);
    // Fitted to the view, a JPEG encoding is decoded only as far as the view shows it.
    return RenderPreview(request.record, request.input, request.withBefore, !request.Fitted(), wanted,
                         request.Fitted() ? &drafts : nullptr);
}

// Waits for a request in `slot` and takes it with its number; false once the
// threads stop. `taken` runs under the lock as it is taken.
bool TakeRequest(std::condition_variable &signal, std::optional<PreviewRequest> &slot, PreviewRequest &request,
                 uint64_t &number, void (*taken)() = nullptr)
{
    std::unique_lock lock(previewMutex);
    signal.wait(lock, [&slot] { return stopping || slot.has_value(); });
    if (stopping)
        return false;
    request = std::move(*slot);
    slot.reset();
    number = newest;
    if (taken)
        taken();
    return true;
}

void RenderLoop()
{
    PreviewRequest request;
    uint64_t number = 0;
    while (TakeRequest(previewWaiting, waiting, request, number, [] { rendering = true; })) {
        if (request.onThread)
            request.onThread(1.0);
        PreviewPicture picture = Rendered(request, number);
        Deliver(picture, number, request);
        rendering = false;
    }
}

// Draws each fitted request's draft from the kept source, if it serves; the
// render thread draws it after its load otherwise. A draft that fails or
// finds no memory is left out.
void DraftLoop()
{
    PreviewRequest request;
    uint64_t number = 0;
    while (TakeRequest(draftWaiting, waitingDraft, request, number)) {
        try {
            DraftFromKept(DraftsFor(request, number), request.record,
                          FirstFileJob(request.record.job, request.input));
        } catch (const std::bad_alloc &) {
        }
        ReleaseFileMemory();
    }
}

std::thread Started(void (*loop)())
{
    return std::thread([loop] {
        try {
            loop();
        } catch (const std::bad_alloc &) {
            EndOutOfMemory();
        }
    });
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
    const bool drafts = request.Fitted() && request.decode.isEmpty();
    {
        std::lock_guard lock(previewMutex);
        waitingDraft.reset();
        if (drafts)
            waitingDraft = request;
        waiting = std::move(request);
        number = ++newest;
        stopping = false;
    }
    if (!renderThread.joinable())
        renderThread = Started(RenderLoop);
    if (!draftThread.joinable())
        draftThread = Started(DraftLoop);
    previewWaiting.notify_one();
    if (drafts)
        draftWaiting.notify_one();
    return number;
}

uint64_t SupersedePreview()
{
    std::lock_guard lock(previewMutex);
    waiting.reset();
    waitingDraft.reset();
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
        waitingDraft.reset();
        stopping = true;
        ++newest;  // a render under way stops at its next step
    }
    previewWaiting.notify_one();
    draftWaiting.notify_one();
    if (renderThread.joinable())
        renderThread.join();
    if (draftThread.joinable())
        draftThread.join();
    ForgetDraftSource(keptSource);
}
