#include "engine/preview/preview_worker.h"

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

void RenderLoop()
{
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
        const auto wanted = [number] { return newest == number; };
        // Fitted to the view, a JPEG encoding is decoded only as far as the view shows it.
        PreviewPicture picture = RenderPreview(request.record, request.withBefore, !request.Fitted(), wanted);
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
