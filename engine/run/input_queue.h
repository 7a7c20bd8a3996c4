// Making a file the one queued input.
#pragma once

#include <QString>

// Queues path as the only entry of InputFileList (added 1, no sub-folder)
// unless it reports a size of 0 (an empty file, a pipe, a device) or its
// lower-cased extension is not accepted; true when queued. A missing path or
// a folder is queued, left to the run's own checks. Unless a command-line run is under way it then hands the path
// to the handler the window registered, which shows it.
bool AddInputFile(const QString &path);

using InputFileShownHandler = void (*)(const QString &path);
void SetInputFileShownHandler(InputFileShownHandler handler);
