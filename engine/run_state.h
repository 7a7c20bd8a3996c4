// What a conversion run works from. Starting a run copies Settings and the
// job record into the run's own record, so nothing the interface does while
// it runs reaches the conversion; each worker converts in its own copy of the
// job record (paths, result size and depth, counters as that file sees them).
// The stages read through CurrentSettings() and CurrentJob(): on a worker
// thread they give the run's copy and the worker's own record, anywhere else
// the process-wide Settings and ConversionJob.
#pragma once

#include "engine/formats.h"
#include "engine/settings.h"

struct RunRecord {
    SettingsRecord settings;  // Settings as they were when the run started
    ConversionJobRecord job;  // the job's fixed part: folders, format, flags, mode
};

const SettingsRecord &CurrentSettings();
ConversionJobRecord &CurrentJob();

// True on a thread that converts for a run (between Bind and Unbind).
bool OnRunWorker();

// Binds the calling thread to a run and to the worker's own job record, or
// (both null) back to the process-wide records.
void BindRunWorker(const RunRecord *run, ConversionJobRecord *workerJob);
