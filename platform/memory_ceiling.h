// The memory this process can have, and a budget for the large bitmaps of
// conversions shared by every thread of the process. A stage reserves what
// it is about to allocate and the reservation is released once the file is
// done, so a picture that cannot fit is refused before the kernel runs out.
#pragma once

#include <cstdint>

// The bitmap budget: what the machine can give this process when it is
// measured, the smallest of the memory the kernel reports available
// (MemAvailable, which leaves out what others hold), what each cgroup limit
// above the process leaves beyond the group's use less its reclaimable file
// cache, and the address space RLIMIT_AS leaves beyond the process's own.
// Measured when first asked for and again by RefreshBitmapMemoryBudget.
uint64_t BitmapMemoryBudget();

// Measures the budget anew (a run about to start sees the machine as it is
// now) for a run of that many threads: each adds its stack and an allocator
// arena to the address space, which RLIMIT_AS counts. Nothing changes while
// any of the budget is reserved.
void RefreshBitmapMemoryBudget(int threads);

// Bytes of the budget not reserved at this moment.
uint64_t BitmapMemoryAvailable();

// Reserves bytes of the budget; false, reserving nothing, when they do not fit now.
bool ReserveBitmapMemory(uint64_t bytes);

// Waits until bytes fit and reserves them; false at once when they exceed
// the whole budget (they never could fit). For parallel conversions: a
// worker waits for others to release rather than exceed the ceiling.
bool ReserveBitmapMemoryWaiting(uint64_t bytes);

void ReleaseBitmapMemory(uint64_t bytes);
