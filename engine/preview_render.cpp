/*
 * Turns one input into a preview by loading it, running the conversion's stages, encoding the
 * result in memory and decoding those bytes again. Render does the steps and returns nothing: a
 * failure shows as a missing after bitmap, with its reason noted aside. RenderPreview clears that
 * note first, takes it afterwards and turns it into the picture's fault.
 */
#include "engine/preview_render.h"

#include "engine/bitmap_memory.h"
#include "engine/pipeline.h"
#include "engine/saving.h"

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

void Render(PreviewPicture &picture, bool withBefore, const std::function<bool()> &wanted, const RunRecord &run,
            ConversionJobRecord &job)
{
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
    // current is emptied before the call, so Held cannot unload a bitmap the stages have taken
    // over, even when they throw.
    current.bitmap = RunPictureStages(std::exchange(current.bitmap, nullptr), run, job);
    if (current.bitmap == nullptr)
        return;
    if (!wanted()) {
        picture.superseded = true;
        return;
    }
    picture.after = EncodeAndDecode(std::exchange(current.bitmap, nullptr), job.formatId, job.saveFlags,
                                    picture.encodedBytes);
}

} // namespace

void ReleasePreviewPicture(PreviewPicture &picture)
{
    Unload(picture.before);
    Unload(picture.after);
}

FIBITMAP *EncodeAndDecode(FIBITMAP *bitmap, int32_t formatId, int32_t flags, int64_t &bytes)
{
    QByteArray encoded = EncodeToMemory(bitmap, formatId, flags);
    // The encoding alone is held while it is decoded.
    Unload(bitmap);
    // Set before either failure return: 0 when encoding failed, the real size when only decoding
    // did.
    bytes = encoded.size();
    if (encoded.isEmpty())
        return nullptr;
    // The stream reads encoded's own buffer, so encoded must outlive it.
    FIMEMORY *memory = FreeImage_OpenMemory(reinterpret_cast<BYTE *>(encoded.data()), DWORD(encoded.size()));
    FIBITMAP *decoded = memory ? FreeImage_LoadFromMemory(FREE_IMAGE_FORMAT(formatId), memory, 0) : nullptr;
    if (memory)
        FreeImage_CloseMemory(memory);
    if (decoded == nullptr)
        NoteFileFault(FileFault::CannotDecode);
    return decoded;
}

PreviewPicture RenderPreview(const RunRecord &record, bool withBefore, const std::function<bool()> &wanted)
{
    PreviewPicture picture;
    ConversionJobRecord job = record.job;  // the file's own record, as a run worker keeps
    // Drops a fault left by earlier work, which would otherwise be reported as this render's
    // reason.
    TakeFileFault();
    try {
        Render(picture, withBefore, wanted, record, job);
    } catch (const std::bad_alloc &) {
        ReleasePreviewPicture(picture);
        NoteFileFault(FileFault::OutOfMemory);
    }
    ReleaseFileMemory();
    const FileFault fault = TakeFileFault();
    // A superseded picture passes without a fault and may still hold before, which the caller must
    // release.
    if (picture.after == nullptr && !picture.superseded) {
        ReleasePreviewPicture(picture);
        // Every failure has a reason, as a refused file has.
        picture.fault = fault == FileFault::None ? FileFault::StageFailed : fault;
    }
    return picture;
}
