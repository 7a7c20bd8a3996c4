/*
 * Copies the process-wide settings and job into one record for a run and opens the job's output
 * folder once, giving null when the job names none.
 */
#include "engine/run_state.h"

#include "platform/output_file.h"

#include <cerrno>

RunRecord CopyRunRecord()
{
    return {Settings, ConversionJob, nullptr, nullptr};
}

std::shared_ptr<const RunOutputFolder> OpenRunOutputFolder(const ConversionJobRecord &job)
{
    if (job.outputFolder.isEmpty())
        return nullptr;
    // The folder object is returned even when the open fails; errno is then stored at once, before
    // another call can overwrite it.
    auto folder = std::make_shared<RunOutputFolder>();
    if (OpenFolder(job.outputFolder, folder->handle))
        RemoveStaleTemporaries(folder->handle);
    else
        folder->error = errno;
    return folder;
}
