// Watching a command-line run to its end: the interrupt that stops it between
// files, and the live progress line on a terminal.
#pragma once

#include "engine/run/worker.h"

#include <cstdint>
#include <functional>

struct RunResult {
    int32_t converted = 0;     // files left as they were included
    int32_t skipped = 0;       // files whose output was there and was left as it is
    bool interrupted = false;  // an interrupt stopped the run
};

// From here on an interrupt (Ctrl+C, SIGTERM or SIGHUP) is noted instead of
// ending the process; a second one ends it. ReleaseInterrupts restores what
// was there before.
void CatchInterrupts();
bool Interrupted();
// The signal noted first; 0 when none was.
int InterruptSignal();
void ReleaseInterrupts();

// Waits for the started run. A noted interrupt stops it: the files under way
// are finished and no further file is taken. With live set, and standard error a terminal, one line on
// standard error shows done/total, files per second and the time left.
RunResult WatchConversionRun(ConversionRun &run, bool live);

// Writes console lines while a run is watched: the progress line is taken
// away first and drawn again afterwards, so the lines never mix with it.
void RunProgressLine(const std::function<void()> &write);
