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

void Render(PreviewPicture &picture, bool withBefore, bool decodeAfter, const std::function<bool()> &wanted,
            const PreviewDrafts *drafts, const RunRecord &run, ConversionJobRecord &job)
{
    const bool drafted = drafts && DraftFromKept(*drafts, run, job);
    if (drafted && !wanted()) {
        picture.superseded = true;
        return;
    }
    Held current{LoadInputPicture(run, job)};
    if (current.bitmap == nullptr)
        return;
    if (!wanted()) {
        picture.superseded = true;
        return;
    }
    if (withBefore) {
        picture.before = FreeImage_Clone(current.bitmap);
        if (picture.before == nullptr) {
            NoteFileFault(FileFault::OutOfMemory);
            return;
        }
    }
    if (drafts && !drafted) {
        DraftFromLoaded(*drafts, current.bitmap, run, job);
        if (!wanted()) {
            picture.superseded = true;
            return;
        }
    }
    current.bitmap = RunPictureStages(std::exchange(current.bitmap, nullptr), run, job);
    if (current.bitmap == nullptr)
        return;
    if (!wanted()) {
        picture.superseded = true;
        return;
    }
    picture.width = int(FreeImage_GetWidth(current.bitmap));
    picture.height = int(FreeImage_GetHeight(current.bitmap));
    picture.formatId = job.formatId;
    picture.encoded = EncodeToMemory(current.bitmap, job.formatId, job.saveFlags);
    // The encoding alone is held while it is decoded.
    Unload(current.bitmap);
    picture.encodedBytes = picture.encoded.size();
    if (picture.encoded.isEmpty())
        return;
    if (decodeAfter || job.formatId != FIF_JPEG) {
        if (!wanted()) {
            picture.superseded = true;
            return;
        }
        picture.after = DecodeEncoding(picture.encoded, job.formatId);
    }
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

FIBITMAP *DecodeEncoding(const QByteArray &encoded, int32_t formatId)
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
    if (decoded == nullptr)
        NoteFileFault(FileFault::CannotDecode);
    return decoded;
}

PreviewPicture RenderPreview(const RunRecord &record, bool withBefore, bool decodeAfter,
                             const std::function<bool()> &wanted, const PreviewDrafts *drafts)
{
    PreviewPicture picture;
    ConversionJobRecord job = record.job;  // the file's own record, as a run worker keeps
    TakeFileFault();
    try {
        Render(picture, withBefore, decodeAfter, wanted, drafts, record, job);
    } catch (const std::bad_alloc &) {
        ReleasePreviewPicture(picture);
        NoteFileFault(FileFault::OutOfMemory);
    }
    ReleaseFileMemory();
    const FileFault fault = TakeFileFault();
    if (!Made(picture, decodeAfter) && !picture.superseded) {
        ReleasePreviewPicture(picture);
        // Every failure has a reason, as a refused file has.
        picture.fault = fault == FileFault::None ? FileFault::StageFailed : fault;
    }
    return picture;
}
