// What a front door hands the run it starts: every value the run reads. The
// door fills it from its own state (the window's fields, the parsed command
// line) and the run keeps it as its record, so nothing the door changes
// afterwards reaches the conversion.
#pragma once

#include "engine/output/protected_files.h"
#include "engine/records/file_faults.h"
#include "engine/records/job_record.h"
#include "engine/run/run_inputs.h"
#include "engine/settings/settings.h"

#include <QString>
#include <functional>
#include <vector>

struct RunRequest {
    SettingsRecord settings;  // the settings copy
    RunJobRecord job;         // the output choice: folder, format, save flags, mode, the counters' start
    RunInputs inputs;         // the inputs, taken one at a time in run order
    int workers = 1;          // files converted side by side, at most
    // Files besides the inputs that no output may replace: config.ini, the
    // list files and the profile the door read.
    std::vector<ProtectedPath> protectedPaths;
    // A debug run's console lines ("Processing: ", "Saving As: ", the
    // outcome) and a dry run's plan lines; null drops them.
    std::function<void(const QString &line)> consoleLine;
    // Each file that was not converted, with its reason (never None); null drops them.
    std::function<void(const QString &path, FileFault fault)> refusedFile;
};
