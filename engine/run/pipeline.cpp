#include "engine/run/pipeline.h"

#include "engine/records/job_record.h"
#include "engine/stages/bit_depth.h"
#include "engine/records/bitmap_memory.h"
#include "engine/records/file_faults.h"
#include "engine/settings/formats.h"
#include "engine/output/jpeg_writer.h"
#include "engine/run/memory_plan.h"
#include "engine/output/naming.h"
#include "engine/stages/pixel_stages.h"
#include "engine/output/protected_files.h"
#include "engine/output/saving.h"
#include "engine/settings/settings.h"
#include "engine/run/streamed_targa.h"
#include "engine/targa/targa_check.h"
#include "engine/targa/targa_rows.h"
#include "platform/file_names.h"
#include "platform/regular_file.h"
#include "platform/standard_streams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace {

// Formats whose decoder must not see a file before our own structural check.
struct GuardedLoader {
    FREE_IMAGE_FORMAT format;
    PictureResult (*load)(FILE *file, const PeakBytesOf &peak);
};

const GuardedLoader kGuardedLoaders[] = {
    {FIF_TARGA, LoadCheckedTargaFile},
};

// FreeImage format id of the job's input family, through the format tables.
// Only the product's own input families are read; any other choice (a stale
// or hand-edited setting) falls back to the first of them.
int InputFormatId(const RunRecord &run)
{
    const QString &chosen = run.job.inputFormat.isEmpty() ? run.settings.InputSettings.format : run.job.inputFormat;
    const auto row = InputFormatMap().find(chosen);
    QString family = row == InputFormatMap().end() ? chosen : row->second.family;
    if (!InputExtensions.contains(family))
        family = InputExtensions.value(0);
    const auto format = FormatTable().find(family);
    if (format != FormatTable().end())
        return format->second.formatId;
    return FreeImage_GetFIFFromFilename(QFile::encodeName(family).constData());
}

PictureResult LoadInput(const RunRecord &run, const FileJobRecord &job)
{
    const QString &path = job.inputPath;
    const int formatId = InputFormatId(run);
    if (formatId < 0)
        return NoPicture(FileFault::CannotDecode);
    // Only a regular file is opened: a FIFO would block the worker for ever.
    FILE *file = OpenRegularStream(path);
    if (!file)
        return NoPicture(IsRegularFile(path) || !StatusOf(path).exists ? FileFault::CannotOpen
                                                                        : FileFault::NotRegularFile);
    PictureResult loaded;
    bool guarded = false;
    const PeakBytesOf peak = [&](uint64_t width, uint64_t height, unsigned bpp) {
        return ConversionPeakBytes(width, height, bpp, run, job);
    };
    for (const GuardedLoader &loader : kGuardedLoaders)
        if (loader.format == formatId) {
            loaded = loader.load(file, peak);
            guarded = true;
        }
    if (!guarded) {
        FreeImageIO io = StdioFreeImageIO();
        loaded = PictureOr(FreeImage_LoadFromHandle(FREE_IMAGE_FORMAT(formatId), &io, file, 0),
                           FileFault::CannotDecode);
    }
    fclose(file);
    return loaded;
}

// The output is refused when the mask's name would leave its folder, when
// the name in the output's folder is the input file itself or a file the run
// protects. None when it may be written.
FileFault WriteFault(const QString &fileName, const EncodedOutput &encoded, const FileJobRecord &job,
                     const ProtectedFiles *protectedFiles)
{
    if (!IsPlainFileName(fileName))
        return FileFault::NotPlainName;
    dev_t device = 0;
    ino_t inode = 0;
    if (OutputNameIdentity(encoded, fileName, true, device, inode)
        && IsFileWithIdentity(job.inputPath, device, inode))
        return FileFault::OutputIsInput;
    return protectedFiles ? ProtectedFaultAt(*protectedFiles, encoded.file.folder, fileName) : FileFault::None;
}

// The folder of a file's output: the one the run resolved at its start (or,
// outside a run and beside the inputs, the folder its path names now), and
// below it the kept sub-folder, made when missing and never reached through
// a link. None when it is open, else why not.
FileFault OpenOutputFolder(FolderHandle &folder, const RunRecord &run, const FileJobRecord &job)
{
    bool opened = false;
    if (run.outputFolder && !run.outputFolder->besideInputs) {
        opened = run.outputFolder->error == 0 && DuplicateFolder(run.outputFolder->handle, folder);
        if (run.outputFolder->error != 0)
            errno = run.outputFolder->error;
    } else {
        // An empty output folder puts the output beside its input.
        const QString &chosen = run.job.outputFolder;
        opened = OpenFolder(chosen.isEmpty() ? QFileInfo(job.inputPath).absolutePath() : chosen, folder);
    }
    if (opened && run.settings.AdvancedSettings.keepSubfolders && !job.relativeFolder.isEmpty()) {
        FolderHandle base = std::move(folder);
        opened = OpenSubFolder(base, job.relativeFolder, true, folder);
    }
    if (opened && run.outputFolder)
        ClearLeftoversOnce(*run.outputFolder, folder);
    if (opened)
        return FileFault::None;
    return errno == EACCES || errno == EPERM || errno == EROFS ? FileFault::OutputNotWritable
                                                               : FileFault::OutputFolderMissing;
}

// The bitmap a stage hands on, unloaded on every way out.
struct Bitmap {
    FIBITMAP *bitmap = nullptr;
    ~Bitmap()
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
};

// The stages after loading, as the stage table lists them; width and height
// are the picture's size as they leave it. None, or why a stage left no
// picture or could not have its memory: a stage that changes the picture
// checks what it allocates, as the file's plan counts it (engine/run/memory_plan.h).
FileFault RunStages(Bitmap &current, int &width, int &height, const RunRecord &run, FileJobRecord &job)
{
    FIBITMAP *&bitmap = current.bitmap;
    const unsigned loadedBpp = FreeImage_GetBPP(bitmap);
    for (const PixelStage &stage : PixelStages()) {
        const StageShape shape = ShapeOf(bitmap, loadedBpp);
        if (stage.changes(shape, run, job))
            if (const FileFault fault = ReserveStageMemory(bitmap, stage.extraBytes(shape, run, job));
                fault != FileFault::None)
                return fault;
        const PictureResult staged = stage.apply(bitmap, run, job);
        bitmap = staged.bitmap;
        if (bitmap == nullptr)
            return staged.fault;
        width = int(FreeImage_GetWidth(bitmap));
        height = int(FreeImage_GetHeight(bitmap));
    }
    return FileFault::None;
}

// Streams the open file into the output folder when it is a consistent Targa
// whose stages stream (engine/stages/pixel_stages.h) and whose depth the rows reach as read; true
// when it was streamed (encoded then holds the outcome). Any other file is
// left to the bitmap path, which refuses it with its reason.
bool StreamedConversion(FILE *file, EncodedOutput &encoded, const RunRecord &run, FileJobRecord &job)
{
    int width = 0;
    int height = 0;
    if (!ReadTargaSize(file, width, height) || !StagesStream(uint64_t(width), uint64_t(height), run, job))
        return false;
    int64_t size = 0;
    TargaLayout layout;
    std::vector<TargaRleCursor> rowStarts;
    if (CheckOpenTarga(file, size, layout, &rowStarts) != FileFault::None)
        return false;
    job.inputBpp = int32_t(TargaBitmapDepth(layout));
    ResolveOutputBpp(run.job, job);
    if (!StreamsToJpeg(layout, job.outputBpp))
        return false;
    encoded.fault = ReserveFilePeak(StreamedPeakBytes(layout, job.outputBpp, run, job));
    if (encoded.fault != FileFault::None)
        return true;
    encoded.loaded = true;
    job.resultWidth = layout.width;
    job.resultHeight = layout.height;
    FolderHandle folder;
    encoded.fault = OpenOutputFolder(folder, run, job);
    if (encoded.fault != FileFault::None)
        return true;
    encoded = StreamTargaToJpeg(file, size, layout, std::move(rowStarts), run, job, folder);
    encoded.loaded = true;
    return true;
}

// Only a Targa converted to JPEG is tried.
bool Streamed(EncodedOutput &encoded, const RunRecord &run, FileJobRecord &job)
{
    if (InputFormatId(run) != FIF_TARGA || run.job.formatId != FIF_JPEG)
        return false;
    FILE *file = OpenRegularStream(job.inputPath);
    if (!file)
        return false;
    const bool streamed = StreamedConversion(file, encoded, run, job);
    fclose(file);
    return streamed;
}

// Fills encoded: the temporary file, or why there is none.
void Encode(EncodedOutput &encoded, const RunRecord &run, FileJobRecord &job)
{
    if (Streamed(encoded, run, job))
        return;
    const PictureResult loaded = LoadInputPicture(run, job);
    Bitmap current{loaded.bitmap};
    encoded.fault = loaded.fault;
    if (current.bitmap == nullptr)
        return;
    encoded.loaded = true;
    const PictureResult staged = RunPictureStages(std::exchange(current.bitmap, nullptr), run, job);
    current.bitmap = staged.bitmap;
    encoded.fault = staged.fault;
    if (current.bitmap == nullptr)
        return;
    FolderHandle folder;
    encoded.fault = OpenOutputFolder(folder, run, job);
    if (encoded.fault != FileFault::None)
        return;
    if (run.job.formatId == FIF_JPEG)
        encoded.fault = ReserveStageMemory(current.bitmap, JpegEncoderBytes(FreeImage_GetWidth(current.bitmap),
                                                                            FreeImage_GetHeight(current.bitmap),
                                                                            FreeImage_GetBPP(current.bitmap),
                                                                            run.job.jpegOptions));
    if (encoded.fault != FileFault::None)
        return;
    encoded = EncodeToTemporaryFile(current.bitmap, run.job.formatId, run.job.saveFlags, run.job.jpegOptions,
                                    folder);
    encoded.loaded = true;
}

// The encoded file copied to standard output, unless what standard output
// leads to is a file the run protects (its input, say).
FileFault CommitToStandardOutput(EncodedOutput &encoded, const ProtectedFiles *protectedFiles)
{
    FileFault fault = protectedFiles ? ProtectedFault(*protectedFiles, kStandardOutputPath) : FileFault::None;
    if (fault == FileFault::None && !CopyOutputToStandardOutput(encoded.file))
        fault = FileFault::WriteFailed;
    DiscardEncodedOutput(encoded);
    return fault;
}

} // namespace

PictureResult LoadInputPicture(const RunRecord &run, FileJobRecord &job)
{
    const PictureResult loaded = LoadInput(run, job);
    Bitmap current{loaded.bitmap};
    job.inputBpp = current.bitmap ? int32_t(FreeImage_GetBPP(current.bitmap)) : 0;
    if (current.bitmap == nullptr)
        return loaded;
    if (FreeImage_GetWidth(current.bitmap) == 0 || FreeImage_GetHeight(current.bitmap) == 0)
        return NoPicture(FileFault::EmptyPicture);
    return {std::exchange(current.bitmap, nullptr)};
}

PictureResult RunPictureStages(FIBITMAP *loaded, const RunRecord &run, FileJobRecord &job)
{
    Bitmap current{loaded};
    int width = 0;
    int height = 0;
    const FileFault fault = RunStages(current, width, height, run, job);
    job.resultWidth = width;
    job.resultHeight = height;
    if (fault != FileFault::None)
        return NoPicture(fault);
    return {std::exchange(current.bitmap, nullptr)};
}

EncodedOutput EncodeOneFile(const RunRecord &run, FileJobRecord &job)
{
    EncodedOutput encoded;
    try {
        Encode(encoded, run, job);
    } catch (const std::bad_alloc &) {
        // An allocation inside Qt or the standard library: the file fails,
        // and every bitmap it held has been unloaded on the way out.
        encoded.fault = FileFault::OutOfMemory;
    }
    ReleaseFileMemory();
    // Every file that was not encoded has a reason.
    if (!IsEncoded(encoded) && encoded.fault == FileFault::None)
        encoded.fault = FileFault::StageFailed;
    return encoded;
}

QString NameOneFile(const RunRecord &run, FileJobRecord &job)
{
    const QString fileName = ExpandFilenameMask(run, job);
    job.outputPath = run.job.standardOutput ? kStandardOutputPath : OutputPathFor(fileName, run, job);
    return fileName;
}

bool TakenInRun(const RunOutputs &written, const EncodedOutput &encoded, const QString &fileName,
                const QString &outputPath)
{
    if (written.paths.count(KeyOfPath(QDir::cleanPath(outputPath))))
        return true;
    // The name leads to a file the run wrote under a name that differs only
    // in case: the folder ignores case. (Another name of that file, a hard
    // link, is a separate entry and replacing it harms nothing.)
    FileIdentity named;
    if (!IsPlainFileName(fileName) || !OutputNameIdentity(encoded, fileName, false, named.first, named.second))
        return false;
    const auto found = written.files.find(named);
    return found != written.files.end() && found->second == KeyOfPath(fileName.toCaseFolded());
}

FileFault CommitOneFile(EncodedOutput &encoded, const QString &fileName, const RunRecord &run,
                        const FileJobRecord &job, const ProtectedFiles *protectedFiles, RunOutputs *written)
{
    if (run.job.standardOutput)
        return CommitToStandardOutput(encoded, protectedFiles);
    if (written && TakenInRun(*written, encoded, fileName, job.outputPath)) {
        DiscardEncodedOutput(encoded);
        return FileFault::OutputTakenInRun;
    }
    FileIdentity identity;
    const bool known = EncodedIdentity(encoded, identity.first, identity.second);
    FileFault fault = WriteFault(fileName, encoded, job, protectedFiles);
    if (fault == FileFault::None)
        fault = CommitEncodedOutput(encoded, fileName, written ? &written->unflushed : nullptr, job.inputPath);
    DiscardEncodedOutput(encoded);
    if (fault == FileFault::None && written) {
        if (known)
            written->files[identity] = KeyOfPath(fileName.toCaseFolded());
        else
            written->paths.insert(KeyOfPath(QDir::cleanPath(job.outputPath)));
    }
    return fault;
}

FileFault ConvertOneFile(const RunRecord &run, FileJobRecord &job)
{
    EncodedOutput encoded = EncodeOneFile(run, job);
    // A file whose picture was made gets its name even when it then fails, as
    // the path it would have been saved under.
    if (!encoded.loaded)
        return encoded.fault;
    const QString fileName = NameOneFile(run, job);
    if (!IsEncoded(encoded))
        return encoded.fault;
    return CommitOneFile(encoded, fileName, run, job);
}
