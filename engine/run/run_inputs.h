// The inputs a run walks, taken one at a time in run order. The window's one
// file comes from its list of input files; a command line with many inputs
// hands a source that reads them as the run goes, so the run never holds a
// list of every path.
#pragma once

#include "engine/output/protected_files.h"
#include "engine/records/input_file_list.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct QueuedFile {
    QString path;
    QString relativeFolder;  // below the input's root; empty for a file named directly
};

struct RunInputs {
    int32_t total = 0;                    // inputs the source gives in all
    std::function<bool(QueuedFile &)> next;  // the next input; false when none is left
    std::vector<FileIdentity> identities;    // every input's file, sorted; no output may replace one
};

// The entries of a list in the order they were added.
RunInputs InputsOfFileList(const InputFileMap &list);
