// Memory of the file under way on this thread. Before its picture is decoded
// the file reserves the most its conversion will hold at once
// (ReserveFilePeak, engine/run/memory_plan.h), against the process's bitmap
// budget (platform/memory_budget.h); before a stage allocates its bitmaps it
// checks the most it will hold (its input included) against that, growing the
// reservation if need be; all is released when the file is done. A peak
// beyond what the process can have refuses the file instead of letting the
// kernel end the process.
#pragma once

#include "engine/records/file_faults.h"

#include <FreeImage.h>
#include <cstdint>
#include <functional>

// Bytes of a FreeImage bitmap of that size and depth (rows padded to 4 bytes),
// saturating at 2^60, so that a few of them add up without wrapping.
uint64_t BitmapBytes(uint64_t width, uint64_t height, unsigned bpp);

// Bytes of a FreeImage bitmap of that size at 32 bits, the widest a stage makes.
uint64_t WidestBitmapBytes(uint64_t width, uint64_t height);

// The most a file's conversion holds at once for a picture of that size and
// depth as decoded (the file's run decides which stages add to it).
using PeakBytesOf = std::function<uint64_t(uint64_t width, uint64_t height, unsigned bpp)>;

// Reserves the file's peak before its picture is decoded. A file that holds
// nothing yet waits, when the peak fits the budget but not now, until other
// files release memory, so files side by side admit what files one at a time
// admit; a peak beyond the whole budget is refused at once. A file that
// already holds memory never waits (two files waiting on each other would
// never go on): it grows as ReserveFileMemory does. None when reserved, else
// FileFault::TooLarge.
FileFault ReserveFilePeak(uint64_t peak);

// Grows the file's reservation to at least peak bytes without waiting;
// FileFault::TooLarge when the budget cannot give that much now.
FileFault ReserveFileMemory(uint64_t peak);

// Releases what the file reserved.
void ReleaseFileMemory();

// The same check for a stage over the bitmap it is given: peak = the bitmap
// itself plus extraBytes. A null bitmap passes.
FileFault ReserveStageMemory(FIBITMAP *bitmap, uint64_t extraBytes);
