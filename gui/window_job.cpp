/*
 * Holds the window's job as two globals and calls the registered handler only for a path the queue
 * accepted.
 */
#include "gui/window_job.h"

#include "engine/run/input_queue.h"

WindowJobRecord WindowJob;
InputFileMap InputFileList;

namespace {
InputFileShownHandler inputFileShownHandler = nullptr;
}

void ResetWindowJob()
{
    // The registered handler is left in place.
    WindowJob = WindowJobRecord{};
    InputFileList.clear();
}

bool AddInputFile(const QString &path)
{
    if (!QueueOnlyInput(InputFileList, path))
        return false;
    if (inputFileShownHandler)
        inputFileShownHandler(path);
    return true;
}

void SetInputFileShownHandler(InputFileShownHandler handler)
{
    inputFileShownHandler = handler;
}
