/*
 * Opens a run's output folder and removes stale temporaries from the folders it writes into, once
 * per device and inode.
 */
#include "engine/records/run_record.h"

#include "engine/records/job_record.h"
#include "platform/output_file.h"

#include <cerrno>
#include <sys/stat.h>

std::shared_ptr<const RunOutputFolder> OpenRunOutputFolder(const RunJobRecord &job)
{
    auto folder = std::make_shared<RunOutputFolder>();
    folder->besideInputs = job.outputFolder.isEmpty();
    if (folder->besideInputs)
        return folder;
    // A failure is kept, not returned: the pipeline's OpenOutputFolder turns this errno into each
    // file's fault.
    if (!OpenFolder(job.outputFolder, folder->handle))
        folder->error = errno;
    else if (!job.dryRun)
        ClearLeftoversOnce(*folder, folder->handle);
    return folder;
}

void ClearLeftoversOnce(const RunOutputFolder &run, const FolderHandle &folder)
{
    struct stat status {};
    if (fstat(folder.fd, &status) != 0)
        return;
    {
        // The lock covers only the set, so a second caller may return while the first is still
        // removing.
        std::lock_guard lock(run.clearedGuard);
        if (!run.cleared.insert({status.st_dev, status.st_ino}).second)
            return;
    }
    RemoveStaleTemporaries(folder);
}
