// Differential target for our Targa reader: every input the check accepts
// must load into the very bitmap FreeImage loads from it. Grey+alpha files,
// which FreeImage refuses, are only decoded. A stamp's pixels are left out of
// the comparison: where the footer cuts a stamp short FreeImage copies bytes
// from past the end of its own buffer.
#include "engine/bitmap_memory.h"
#include "engine/grey_alpha.h"
#include "engine/targa_check.h"
#include "tests/support/same_bitmap.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TargaLayout layout;
    if (!CheckTargaMemory(data, int64_t(size), &layout))
        return 0;
    FIBITMAP *ours = LoadCheckedTargaMemory(data, int64_t(size));
    TakeFileFault();
    ReleaseFileMemory();
    if (!ours || IsGreyAlphaTarga(layout)) {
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
