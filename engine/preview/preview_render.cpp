#include "engine/preview/preview_render.h"

#include "engine/preview/preview_draft.h"
#include "engine/records/bitmap_memory.h"
#include "engine/records/job_record.h"
#include "engine/run/pipeline.h"
#include "engine/output/saving.h"

#include <new>
#include <utility>

namespace {

void Unload(FIBITMAP *&bitmap)
{
    if (bitmap)
        FreeImage_Unload(bitmap);
    bitmap = nullptr;
}

// Unloads what it holds on every way out, an allocation failure included.
struct Held {
    FIBITMAP *bitmap = nullptr;
    ~Held() { Unload(bitmap); }
};

// Fills picture; the fault on the way out, None when a picture was made or
// the render was superseded.
FileFault Render(PreviewPicture &picture, bool withBefore, bool decodeAfter, const std::function<bool()> &wanted,
                 const PreviewDrafts *drafts, const RunRecord &run, FileJobRecord &job)
{
    const PictureResult loaded = LoadInputPicture(run, job);
    Held current{loaded.bitmap};
    if (current.bitmap == nullptr)
        return loaded.fault;
    if (!wanted()) {
        picture.superseded = true;
        return FileFault::None;
    }
    if (withBefore) {
        picture.before = FreeImage_Clone(current.bitmap);
        if (picture.before == nullptr)
            return FileFault::OutOfMemory;
    }
    if (drafts && DraftFromLoaded(*drafts, current.bitmap, run, job)) {
        if (drafts->atScale)
            drafts->atScale(1.0);
        if (!wanted()) {
            picture.superseded = true;
            return FileFault::None;
        }
    }
    const PictureResult staged = RunPictureStages(std::exchange(current.bitmap, nullptr), run, job);
    current.bitmap = staged.bitmap;
    if (current.bitmap == nullptr)
        return staged.fault;
    if (!wanted()) {
        picture.superseded = true;
        return FileFault::None;
    }
    picture.width = int(FreeImage_GetWidth(current.bitmap));
    picture.height = int(FreeImage_GetHeight(current.bitmap));
    picture.formatId = run.job.formatId;
    EncodedBytes encoded = EncodeToMemory(current.bitmap, run.job.formatId, run.job.saveFlags, run.job.jpegOptions);
    picture.encoded = std::move(encoded.bytes);
    // The encoding alone is held while it is decoded.
    Unload(current.bitmap);
    picture.encodedBytes = picture.encoded.size();
    if (picture.encoded.isEmpty())
        return encoded.fault;
    if (decodeAfter || run.job.formatId != FIF_JPEG) {
        if (!wanted()) {
            picture.superseded = true;
            return FileFault::None;
        }
        const PictureResult decoded = DecodeEncoding(picture.encoded, run.job.formatId);
        picture.after = decoded.bitmap;
        return decoded.fault;
    }
    return FileFault::None;
}

bool Made(const PreviewPicture &picture, bool decodeAfter)
{
    return picture.after != nullptr || (!decodeAfter && picture.formatId == FIF_JPEG && !picture.encoded.isEmpty());
}

} // namespace

void ReleasePreviewPicture(PreviewPicture &picture)
{
    Unload(picture.before);
    Unload(picture.after);
    picture.encoded.clear();
}

PictureResult DecodeEncoding(const QByteArray &encoded, int32_t formatId)
{
    // FreeImage only reads memory it is handed.
    FIMEMORY *memory = FreeImage_OpenMemory(reinterpret_cast<BYTE *>(const_cast<char *>(encoded.constData())),
                                            DWORD(encoded.size()));
    // A JPEG is decoded as viewers decode it: the accurate DCT with smooth
    // chroma upsampling, not FreeImage's fast default.
    const int flags = formatId == FIF_JPEG ? JPEG_ACCURATE : 0;
    FIBITMAP *decoded = memory ? FreeImage_LoadFromMemory(FREE_IMAGE_FORMAT(formatId), memory, flags) : nullptr;
    if (memory)
        FreeImage_CloseMemory(memory);
    return PictureOr(decoded, FileFault::CannotDecode);
}

PreviewPicture RenderPreview(const RunRecord &record, const QString &input, bool withBefore, bool decodeAfter,
                             const std::function<bool()> &wanted, const PreviewDrafts *drafts)
{
    PreviewPicture picture;
    FileJobRecord job = FirstFileJob(record.job, input);  // the file's own record, as a run worker keeps
    FileFault fault = FileFault::None;
    try {
        fault = Render(picture, withBefore, decodeAfter, wanted, drafts, record, job);
    } catch (const std::bad_alloc &) {
        ReleasePreviewPicture(picture);
        fault = FileFault::OutOfMemory;
    }
    ReleaseFileMemory();
    if (!Made(picture, decodeAfter) && !picture.superseded) {
        ReleasePreviewPicture(picture);
        // Every failure has a reason, as a refused file has.
        picture.fault = fault == FileFault::None ? FileFault::StageFailed : fault;
    }
    return picture;
}
