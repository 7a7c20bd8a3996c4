#include "engine/input_queue.h"

#include "engine/formats.h"
#include "engine/input_file_list.h"

#include <QFileInfo>

bool AddInputFile(const QString &path)
{
    // Only an empty file is refused by size: a missing path or a folder is
    // left to the caller's own checks.
    const QFileInfo file(path);
    const bool emptyFile = file.isFile() && file.size() == 0;
    if (emptyFile || !IsAcceptedInputFile(path))
        return false;
    InputFileList.clear();
    InputFileList[path] = InputFileEntry{1, QString()};
    return true;
}
