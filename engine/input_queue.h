// Making a file the one queued input.
#pragma once

#include <QString>

// Queues path as the only entry of InputFileList (flag 1, no sub-folder)
// unless its size is 0 or its lower-cased extension is not accepted; true
// when queued. Unless a command-line run is under way it then hands the path
// to the handler the window registered, which shows it.
bool AddInputFile(const QString &path);

using InputFileShownHandler = void (*)(const QString &path);
void SetInputFileShownHandler(InputFileShownHandler handler);
