// Feeds arbitrary bytes through the whole Targa load path: our structural
// check, then our decoder. Whatever loads is widened to 24 bits so that every
// pixel is touched once.
#include "engine/records/bitmap_memory.h"
#include "engine/targa/targa_check.h"

#include <FreeImage.h>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FIBITMAP *bitmap = LoadCheckedTargaMemory(data, int64_t(size)).bitmap;
    if (!bitmap) {
        ReleaseFileMemory();
        return 0;
    }
    FIBITMAP *wide = FreeImage_ConvertTo24Bits(bitmap);
    if (wide)
        FreeImage_Unload(wide);
    FreeImage_Unload(bitmap);
    ReleaseFileMemory();
    return 0;
}
