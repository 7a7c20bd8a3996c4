// Making a file the one queued input of a list.
#pragma once

#include "engine/records/input_file_list.h"

#include <QString>

// Queues path as the only entry of list (added 1, no sub-folder) unless it
// reports a size of 0 (an empty file, a pipe, a device) or its lower-cased
// extension is not accepted; true when queued. A missing path or a folder is
// queued, left to the run's own checks.
bool QueueOnlyInput(InputFileMap &list, const QString &path);
