// Memory of the file under way on this thread. Before a stage allocates its
// bitmaps it asks for the most it will hold at once (its input included); the
// file's reservation grows to the largest such peak, against the process's
// bitmap budget (platform/memory_ceiling.h), and is released when the file is
// done. A peak beyond what the process can have refuses the file instead of
// letting the kernel end the process.
#pragma once

#include <FreeImage.h>
#include <cstdint>

// Bytes of a FreeImage bitmap of that size and depth (rows padded to 4 bytes),
// saturating at 2^60, so that a few of them add up without wrapping.
uint64_t BitmapBytes(uint64_t width, uint64_t height, unsigned bpp);

// Bytes of a FreeImage bitmap of that size at 32 bits, the widest a stage makes.
uint64_t WidestBitmapBytes(uint64_t width, uint64_t height);

// Grows the file's reservation to at least peak bytes; false, noting
// FileFault::TooLarge, when the budget cannot give that much now. With
// several files converting at once, a runner that wants a worker to wait for
// memory rather than fail should let it wait (ReserveBitmapMemoryWaiting)
// only while it holds no reservation, so two growing files never wait on
// each other.
bool ReserveFileMemory(uint64_t peak);

// Releases what the file reserved.
void ReleaseFileMemory();

// The same check for a stage over the bitmap it is given: peak = the bitmap
// itself plus extraBytes. A null bitmap passes.
bool StageMemoryFits(FIBITMAP *bitmap, uint64_t extraBytes);
