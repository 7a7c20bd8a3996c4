#include "engine/run/input_queue.h"

#include "engine/settings/formats.h"
#include "platform/file_names.h"

bool QueueOnlyInput(InputFileMap &list, const QString &path)
{
    // Refused by size when it reports 0 bytes: an empty file, and also a pipe
    // or device, which reads as empty and could block the loader. A missing
    // path or a folder is left to the caller's own checks.
    const PathStatus file = StatusOf(path);
    const bool sizeZero = file.exists && !file.isFolder && file.size == 0;
    if (sizeZero || !IsAcceptedInputFile(path))
        return false;
    list.clear();
    list[path] = InputFileEntry{1, QString()};
    return true;
}
