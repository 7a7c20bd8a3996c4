// A list of input files keyed by full path: the form the window keeps its
// input in; a door makes a run's inputs of it (engine/run/run_inputs.h).
#pragma once

#include <QString>
#include <cstdint>
#include <map>

struct InputFileEntry {
    int32_t added = 0;       // order of adding; the run takes the entries in this order
    QString relativeFolder;  // sub-folder below an input root; empty in this product
};

using InputFileMap = std::map<QString, InputFileEntry>;
