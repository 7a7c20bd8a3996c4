// Making a file the one queued input.
#pragma once

#include <QString>

// Queues path as the only entry of InputFileList (flag 1, no sub-folder)
// unless its size is 0 or its lower-cased extension is not accepted; true
// when queued. Touches no window: the windowed mode shows the file itself.
bool AddInputFile(const QString &path);
