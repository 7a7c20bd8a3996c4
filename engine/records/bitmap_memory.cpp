#include "engine/records/bitmap_memory.h"

#include "platform/memory_budget.h"

namespace {
thread_local uint64_t fileReservation = 0;

// More than any machine has, and small enough that a few such sums never wrap.
constexpr uint64_t kBeyondAnyMachine = uint64_t(1) << 60;

} // namespace

uint64_t BitmapBytes(uint64_t width, uint64_t height, unsigned bpp)
{
    // A resize may ask for up to 2^31 pixels on a side: the row fits in 64
    // bits, the whole picture saturates.
    const uint64_t pitch = (width * bpp + 31) / 32 * 4;
    if (height != 0 && pitch > kBeyondAnyMachine / height)
        return kBeyondAnyMachine;
    return pitch * height;
}

uint64_t WidestBitmapBytes(uint64_t width, uint64_t height)
{
    return BitmapBytes(width, height, 32);
}

FileFault ReserveFileMemory(uint64_t peak)
{
    if (peak <= fileReservation)
        return FileFault::None;
    if (!ReserveBitmapMemory(peak - fileReservation))
        return FileFault::TooLarge;
    fileReservation = peak;
    return FileFault::None;
}

FileFault ReserveFilePeak(uint64_t peak)
{
    if (fileReservation != 0)
        return ReserveFileMemory(peak);
    if (!ReserveBitmapMemoryWaiting(peak))
        return FileFault::TooLarge;
    fileReservation = peak;
    return FileFault::None;
}

void ReleaseFileMemory()
{
    ReleaseBitmapMemory(fileReservation);
    fileReservation = 0;
}

FileFault ReserveStageMemory(FIBITMAP *bitmap, uint64_t extraBytes)
{
    if (!bitmap)
        return FileFault::None;
    const uint64_t own = BitmapBytes(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), FreeImage_GetBPP(bitmap));
    return ReserveFileMemory(own + extraBytes);
}
