// The processors this process may run on (taskset, a container's CPU set),
// not every processor the machine has, and how many of them the process's
// long-lived busy threads (a run's workers) take.
#pragma once

// At least 1.
int UsableProcessors();

// Held by a thread that keeps a processor busy for as long as it lives.
struct BusyThreadCharge {
    BusyThreadCharge();
    ~BusyThreadCharge();
    BusyThreadCharge(const BusyThreadCharge &) = delete;
    BusyThreadCharge &operator=(const BusyThreadCharge &) = delete;
};

// Whether a usable processor is left over by the busy threads, for a helper
// thread (a file's reading thread) to run on.
bool ProcessorLeftIdle();
