/*
 * Answers questions about a file's output without writing it. The mask tests look only at the
 * mask's text, while the existence test opens the output folder and looks a name up in it. For a
 * dry run, the input check comes first: it reads just the Targa's structure, or makes and drops
 * the whole picture when the mask needs it. The planned name and path are then tested, and the
 * first fault found is returned.
 */
#include "engine/run/planned_output.h"

#include "engine/records/file_faults.h"
#include "engine/output/naming.h"
#include "engine/records/job_record.h"
#include "engine/run/pipeline.h"
#include "engine/output/saving.h"
#include "engine/targa/targa_check.h"
#include "platform/file_names.h"
#include "platform/output_folder.h"
#include "platform/regular_file.h"

namespace {

const char *const kPicturePlaceholders[] = {"%bpp%", "%width%", "%height%"};
const char *const kChangingPlaceholders[] = {"%rnd%", "%yyyy%", "%mm%", "%dd%", "%hh%", "%ii%", "%ss%"};

// The file's output folder as it is now, never made.
bool LookAtOutputFolder(const RunRecord &run, const FileJobRecord &job, FolderHandle &folder)
{
    bool opened = false;
    // The run's already open folder is duplicated, so the caller's handle is its own; a folder
    // that failed to open for the run fails here too. Otherwise the folder is opened by path: with
    // no folder set, "/a/b/c.tga" gives "/a/b/".
    if (run.outputFolder && !run.outputFolder->besideInputs)
        opened = run.outputFolder->error == 0 && DuplicateFolder(run.outputFolder->handle, folder);
    else
        opened = OpenFolder(run.job.outputFolder.isEmpty() ? job.inputPath.left(job.inputPath.lastIndexOf('/') + 1)
                                                       : run.job.outputFolder,
                            folder);
    if (opened && run.settings.AdvancedSettings.keepSubfolders && !job.relativeFolder.isEmpty()) {
        FolderHandle base = std::move(folder);
        opened = OpenSubFolder(base, job.relativeFolder, false, folder);
    }
    return opened;
}

} // namespace

bool MaskNeedsPicture(const RunRecord &run)
{
    const QString &mask = run.settings.AdvancedSettings.filenameMask;
    for (const char *placeholder : kPicturePlaceholders)
        if (mask.contains(QLatin1String(placeholder), Qt::CaseInsensitive))
            return true;
    return false;
}

QString ChangingPlaceholder(const QString &mask)
{
    // The table's order decides, not the mask's: "%ss%_%rnd%" gives "%rnd%", in the table's
    // spelling.
    for (const char *placeholder : kChangingPlaceholders)
        if (mask.contains(QLatin1String(placeholder), Qt::CaseInsensitive))
            return QLatin1String(placeholder);
    return {};
}

bool OutputExists(const RunRecord &run, const FileJobRecord &job, const QString &fileName)
{
    FolderHandle folder;
    dev_t device = 0;
    ino_t inode = 0;
    // A folder that cannot be opened counts as holding no such name.
    return IsPlainFileName(fileName) && LookAtOutputFolder(run, job, folder)
        && EntryIdentity(folder, PathBytes(fileName), false, device, inode);
}

FileFault CheckInputOnly(const RunRecord &run, FileJobRecord &job)
{
    job.resultWidth = job.resultHeight = 0;
    // The structural check the Targa loader makes first, without decoding.
    if (!MaskNeedsPicture(run)) {
        FILE *file = OpenRegularStream(job.inputPath);
        // A missing path reports CannotOpen; one that exists but is not a regular file reports
        // NotRegularFile.
        if (!file)
            return IsRegularFile(job.inputPath) || !StatusOf(job.inputPath).exists ? FileFault::CannotOpen
                                                                                    : FileFault::NotRegularFile;
        int64_t size = 0;
        TargaLayout layout;
        const FileFault fault = CheckOpenTarga(file, size, layout);
        fclose(file);
        return fault;
    }
    const PictureResult loaded = LoadInputPicture(run, job);
    if (loaded.bitmap == nullptr)
        return loaded.fault;
    // The loaded bitmap is handed over to the stages, so only the bitmap they return is unloaded
    // here.
    const PictureResult picture = RunPictureStages(loaded.bitmap, run, job);
    if (picture.bitmap == nullptr)
        return picture.fault;
    FreeImage_Unload(picture.bitmap);
    return FileFault::None;
}

FileFault PlannedOutputFault(const QString &fileName, const FileJobRecord &job, const ProtectedFiles &files)
{
    if (!IsPlainFileName(fileName))
        return FileFault::NotPlainName;
    if (IsSameFile(job.outputPath, job.inputPath))
        return FileFault::OutputIsInput;
    return ProtectedFault(files, job.outputPath);
}
