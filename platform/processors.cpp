/*
 * Compares a process-wide count of live BusyThreadCharge objects with the processors the scheduler
 * allows.
 */
#include "platform/processors.h"

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>

namespace {

std::atomic<int> busyThreads{0};

} // namespace

int UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may answer 0 when the number is unknown; max keeps the result at 1.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

BusyThreadCharge::BusyThreadCharge() { busyThreads += 1; }

BusyThreadCharge::~BusyThreadCharge() { busyThreads -= 1; }

bool ProcessorLeftIdle()
{
    static const int usable = UsableProcessors();
    return busyThreads < usable;
}
