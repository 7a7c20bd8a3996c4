// The queue of input files the worker walks, keyed by full path.
#pragma once

#include <QString>
#include <cstdint>
#include <map>

struct InputFileEntry {
    int32_t added = 0;
    QString relativeFolder;  // sub-folder below an input root; empty in this product
};

extern std::map<QString, InputFileEntry> InputFileList;
