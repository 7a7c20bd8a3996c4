// Differential target for our Targa reader: every input the check accepts
// must load into the picture a plain pixel-by-pixel reading of the format
// gives (tests/support/targa_reference.h), into the very bitmap FreeImage
// loads from it wherever FreeImage reads that kind as the format defines it,
// and its rows read last first (as a streamed conversion of a bottom-up file
// reads them) must be the bitmap's lines. Grey+alpha files, which FreeImage
// refuses, and the kinds FreeImage misreads (a 15-bit colour map, a map in a
// true-colour or grey file or starting past index 0, RLE packets its cache
// cannot hold, a 15-bit file's postage stamp) are held to the plain reading
// only. A stamp's pixels are left out of the comparison: where the footer
// cuts a stamp short FreeImage copies bytes from past the end of its own buffer.
#include "engine/records/bitmap_memory.h"
#include "engine/targa/grey_alpha.h"
#include "engine/targa/targa_check.h"
#include "engine/targa/targa_rows.h"
#include "tests/support/same_bitmap.h"
#include "tests/support/targa_reference.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Memory {
    const uint8_t *data;
    size_t size;
};

bool ReadMemory(void *source, int64_t offset, void *buffer, int64_t length)
{
    const auto *memory = static_cast<const Memory *>(source);
    if (offset < 0 || length < 0 || uint64_t(offset) + uint64_t(length) > memory->size)
        return false;
    std::memcpy(buffer, memory->data + offset, size_t(length));
    return true;
}

void CheckRowsBackwards(const uint8_t *data, size_t size, const TargaLayout &layout, FIBITMAP *bitmap)
{
    Memory memory{data, size};
    TargaRowReader reader = OpenTargaRows(&memory, int64_t(size), ReadMemory, layout);
    const size_t rowBytes = size_t(layout.width) * (TargaBitmapDepth(layout) / 8);
    std::vector<uint8_t> row(rowBytes);
    for (int fileRow = layout.height - 1; fileRow >= 0; --fileRow)
        if (!ReadTargaRow(reader, fileRow, row.data())
            || std::memcmp(row.data(), FreeImage_GetScanLine(bitmap, TargaLineOfRow(layout, fileRow)), rowBytes)) {
            std::fprintf(stderr, "file row %d read last first differs from the bitmap\n", fileRow);
            std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TargaLayout layout;
    if (!CheckTargaMemory(data, int64_t(size), &layout))
        return 0;
    FIBITMAP *ours = LoadCheckedTargaMemory(data, int64_t(size)).bitmap;
    ReleaseFileMemory();
    if (!ours)
        return 0;
    CheckRowsBackwards(data, size, layout, ours);
    const std::string plain =
        PictureDifference(BitmapPixels(ours), ReferenceTargaPixels(data, int64_t(size), layout), layout.width);
    if (!plain.empty()) {
        std::fprintf(stderr, "our reader differs from the plain reading: %s\n", plain.c_str());
        std::abort();
    }
    if (IsGreyAlphaTarga(layout) || !FreeImageReadsTargaAlike(data, int64_t(size), layout)) {
        FreeImage_Unload(ours);
        return 0;
    }
    FIMEMORY *memory = FreeImage_OpenMemory(const_cast<uint8_t *>(data), DWORD(size));
    FIBITMAP *theirs = FreeImage_LoadFromMemory(FIF_TARGA, memory, 0);
    FreeImage_CloseMemory(memory);
    const std::string difference = BitmapDifference(ours, theirs);
    if (!difference.empty() && difference.rfind("thumbnail pixels", 0) != 0) {
        std::fprintf(stderr, "our reader differs from FreeImage: %s\n", difference.c_str());
        std::abort();
    }
    FreeImage_Unload(ours);
    FreeImage_Unload(theirs);
    return 0;
}
