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
// Measured when first needed, and anew by RefreshBitmapMemoryBudget.

// Measures the budget anew (a run about to start sees the machine as it is
// now). Nothing changes while any of the budget is reserved or charged.
void RefreshBitmapMemoryBudget();

// Under an address-space limit (RLIMIT_AS) every thread takes its stack and
// an allocator arena from it. How many workers of threadsEach threads the
// budget affords, from 1 to wanted: their threads take at most half of it.
int ThreadsTheBudgetAffords(int wanted, int threadsEach);

// Held by a thread while it runs: its address space is counted against the
// budget from its start to its end (nothing without an address-space limit).
struct ThreadAddressSpaceCharge {
    ThreadAddressSpaceCharge();
    ~ThreadAddressSpaceCharge();
    ThreadAddressSpaceCharge(const ThreadAddressSpaceCharge &) = delete;
    ThreadAddressSpaceCharge &operator=(const ThreadAddressSpaceCharge &) = delete;
    uint64_t bytes = 0;
};

// Memory a run holds from its start to its end (a watermark its files
// share), counted once: against the budget beside the files', also when a
// file is weighed alone. It is counted even beyond the budget, so that the
// files that no longer fit are refused.
void HoldRunMemory(uint64_t bytes);
void ReleaseRunMemory(uint64_t bytes);

// Reserves bytes of the budget; false, reserving nothing, when they do not fit now.
bool ReserveBitmapMemory(uint64_t bytes);

// Waits until bytes fit and reserves them; false at once when they exceed
// what the budget leaves a file converted alone (they never could fit). For
// parallel conversions: a worker waits for others to release rather than
// exceed the ceiling, and is never refused for the threads beside it.
bool ReserveBitmapMemoryWaiting(uint64_t bytes);

void ReleaseBitmapMemory(uint64_t bytes);
