// What a conversion run works from: the settings and the job its front door
// handed it (engine/run/run_request.h). The run keeps them as its record and
// hands it to every stage as a parameter beside the bitmap, so nothing the
// interface does while it runs reaches the conversion. Each file is converted in a FileJobRecord of its own (paths,
// result size and depth, counters as that file sees them), which the stages
// that read or note a file's facts take beside the run's record.
#pragma once

#include "engine/records/job_record.h"
#include "engine/settings/settings.h"
#include "platform/output_folder.h"

#include <FreeImage.h>
#include <memory>
#include <mutex>
#include <set>
#include <sys/types.h>
#include <utility>

// The output folder as a run's start resolved it: every output of the run is
// created and named relative to this descriptor (platform/output_folder.h).
struct RunOutputFolder {
    bool besideInputs = false;  // no output folder: each output goes beside its input
    FolderHandle handle;        // open when the folder could be opened
    int error = 0;              // why it could not, otherwise
    // The folders the run writes into that have been cleared of leftovers
    // of killed writers (sub-folders, the inputs' folders), each once.
    mutable std::mutex clearedGuard;
    mutable std::set<std::pair<dev_t, ino_t>> cleared;
};

struct RunRecord {
    SettingsRecord settings;  // the settings copy the run was started with
    RunJobRecord job;      // what the run fixes: folders, format, flags, mode, where the counters start
    // Null when outputs go beside their inputs, or for a conversion outside a
    // started run: each file then opens its folder by path.
    std::shared_ptr<const RunOutputFolder> outputFolder;
    // The image watermark as every file of the run places it (decoded,
    // greyed, at its opacity, rotated), made once when the run starts and
    // only read by the files; null when the run has none or made none (the
    // stage then makes its own).
    std::shared_ptr<FIBITMAP> watermarkImage;
};

// Resolves the job's output folder once (a link the user names is followed)
// and, unless the job is a dry run, clears the leftovers of writers killed
// in it earlier.
std::shared_ptr<const RunOutputFolder> OpenRunOutputFolder(const RunJobRecord &job);

// Clears the leftovers of killed writers from a folder the run writes into,
// the first time the run meets that folder.
void ClearLeftoversOnce(const RunOutputFolder &run, const FolderHandle &folder);
