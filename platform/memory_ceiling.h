// The memory this process can have, and a budget for the large bitmaps of
// conversions shared by every thread of the process. A stage reserves what
// it is about to allocate and the reservation is released once the file is
// done, so a picture that cannot fit is refused before the kernel runs out.
#pragma once

#include <cstdint>

// The smallest of the physical memory, the cgroup's memory limit (v2
// memory.max, v1 memory.limit_in_bytes) and RLIMIT_AS, in bytes. Read once.
uint64_t ProcessMemoryCeiling();

// The bitmap budget: for each of those limits what it leaves beyond the use
// measured when the budget was first asked for (the resident size against
// physical memory, the cgroup's own use against its limit, the address space
// against RLIMIT_AS), the smallest of them.
uint64_t BitmapMemoryBudget();

// Bytes of the budget not reserved at this moment.
uint64_t BitmapMemoryAvailable();

// Reserves bytes of the budget; false, reserving nothing, when they do not fit now.
bool ReserveBitmapMemory(uint64_t bytes);

// Waits until bytes fit and reserves them; false at once when they exceed
// the whole budget (they never could fit). For parallel conversions: a
// worker waits for others to release rather than exceed the ceiling.
bool ReserveBitmapMemoryWaiting(uint64_t bytes);

// Gives back bytes reserved before.
void ReleaseBitmapMemory(uint64_t bytes);
