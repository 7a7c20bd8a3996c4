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
    FIBITMAP *(*load)(FILE *file, const PeakBytesOf &peak);
};

const GuardedLoader kGuardedLoaders[] = {
    {FIF_TARGA, LoadCheckedTargaFile},
};

// FreeImage format id of the job's input family, through the format tables.
// Only the product's own input families are read; any other choice (a stale
// or hand-edited setting) falls back to the first of them.
int InputFormatId(const RunRecord &run, const ConversionJobRecord &job)
{
    const QString &chosen = job.inputFormat.isEmpty() ? run.settings.InputSettings.format : job.inputFormat;
    const auto row = InputFormatMap().find(chosen);
    QString family = row == InputFormatMap().end() ? chosen : row->second.family;
    if (!InputExtensions.contains(family))
        family = InputExtensions.value(0);
    const auto format = FormatTable().find(family);
    if (format != FormatTable().end())
        return format->second.formatId;
    return FreeImage_GetFIFFromFilename(QFile::encodeName(family).constData());
}

FIBITMAP *LoadInput(const RunRecord &run, const ConversionJobRecord &job)
{
    const QString &path = job.inputPath;
    const int formatId = InputFormatId(run, job);
    if (formatId < 0) {
        NoteFileFault(FileFault::CannotDecode);
        return nullptr;
    }
    // Only a regular file is opened: a FIFO would block the worker for ever.
    FILE *file = OpenRegularStream(path);
    if (!file) {
        NoteFileFault(IsRegularFile(path) || !StatusOf(path).exists ? FileFault::CannotOpen
                                                                     : FileFault::NotRegularFile);
        return nullptr;
    }
    FIBITMAP *bitmap = nullptr;
    bool guarded = false;
    const PeakBytesOf peak = [&](uint64_t width, uint64_t height, unsigned bpp) {
        return ConversionPeakBytes(width, height, bpp, run, job);
    };
    for (const GuardedLoader &loader : kGuardedLoaders)
        if (loader.format == formatId) {
            bitmap = loader.load(file, peak);
            guarded = true;
        }
    if (!guarded) {
        FreeImageIO io = StdioFreeImageIO();
        bitmap = FreeImage_LoadFromHandle(FREE_IMAGE_FORMAT(formatId), &io, file, 0);
        if (!bitmap)
            NoteFileFault(FileFault::CannotDecode);
    }
    fclose(file);
    return bitmap;
}

// The output is refused when the mask's name would leave its folder, when
// the name in the output's folder is the input file itself or a file the run
// protects.
bool MayWrite(const QString &fileName, const EncodedOutput &encoded, const ConversionJobRecord &job,
              const ProtectedFiles *protectedFiles)
{
    if (!IsPlainFileName(fileName)) {
        NoteFileFault(FileFault::NotPlainName);
        return false;
    }
    dev_t device = 0;
    ino_t inode = 0;
    if (OutputNameIdentity(encoded, fileName, true, device, inode)
        && IsFileWithIdentity(job.inputPath, device, inode)) {
        NoteFileFault(FileFault::OutputIsInput);
        return false;
    }
    const FileFault replaced =
        protectedFiles ? ProtectedFaultAt(*protectedFiles, encoded.file.folder, fileName) : FileFault::None;
    if (replaced != FileFault::None) {
        NoteFileFault(replaced);
        return false;
    }
    return true;
}

// The folder of a file's output: the one the run resolved at its start (or,
// outside a run and beside the inputs, the folder its path names now), and
// below it the kept sub-folder, made when missing and never reached through
// a link.
bool OpenOutputFolder(FolderHandle &folder, const RunRecord &run, const ConversionJobRecord &job)
{
    bool opened = false;
    if (run.outputFolder && !run.outputFolder->besideInputs) {
        opened = run.outputFolder->error == 0 && DuplicateFolder(run.outputFolder->handle, folder);
        if (run.outputFolder->error != 0)
            errno = run.outputFolder->error;
    } else {
        // An empty output folder puts the output beside its input.
        opened = OpenFolder(job.outputFolder.isEmpty() ? QFileInfo(job.inputPath).absolutePath() : job.outputFolder,
                            folder);
    }
    if (opened && run.settings.AdvancedSettings.keepSubfolders && !job.relativeFolder.isEmpty()) {
        FolderHandle base = std::move(folder);
        opened = OpenSubFolder(base, job.relativeFolder, true, folder);
    }
    if (opened && run.outputFolder)
        ClearLeftoversOnce(*run.outputFolder, folder);
    if (opened)
        return true;
    NoteFileFault(errno == EACCES || errno == EPERM || errno == EROFS ? FileFault::OutputNotWritable
                                                                     : FileFault::OutputFolderMissing);
    return false;
}

// The bitmap a stage hands on; a null one ends the file (with a reason).
struct Bitmap {
    FIBITMAP *bitmap = nullptr;
    ~Bitmap()
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
    bool Continues()
    {
        if (bitmap)
            return true;
        NoteFileFault(FileFault::StageFailed);
        return false;
    }
};

// The stages after loading, as the stage table lists them; width and height
// are the picture's size as they leave it. False when a stage leaves no
// picture or cannot have its memory: a stage that changes the picture checks
// what it allocates, as the file's plan counts it (engine/run/memory_plan.h).
bool RunStages(Bitmap &current, int &width, int &height, const RunRecord &run, ConversionJobRecord &job)
{
    FIBITMAP *&bitmap = current.bitmap;
    const unsigned loadedBpp = FreeImage_GetBPP(bitmap);
    for (const PixelStage &stage : PixelStages()) {
        const StageShape shape = ShapeOf(bitmap, loadedBpp);
        if (stage.changes(shape, run, job) && !StageMemoryFits(bitmap, stage.extraBytes(shape, run, job)))
            return false;
        bitmap = stage.apply(bitmap, run, job);
        if (!current.Continues())
            return false;
        width = int(FreeImage_GetWidth(bitmap));
        height = int(FreeImage_GetHeight(bitmap));
    }
    return true;
}

// Streams the open file into the output folder when it is a consistent Targa
// whose stages stream (engine/stages/pixel_stages.h) and whose depth the rows reach as read; true
// when it was streamed (done then tells whether it was encoded). Any other
// file is left to the bitmap path, which refuses it with its reason.
bool StreamedConversion(FILE *file, EncodedOutput &encoded, bool &done, const RunRecord &run,
                        ConversionJobRecord &job)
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
    ResolveOutputBpp(job);
    if (!StreamsToJpeg(layout, job.outputBpp))
        return false;
    done = false;
    if (!ReserveFilePeak(StreamedPeakBytes(layout, job.outputBpp, run, job)))
        return true;
    encoded.loaded = true;
    job.resultWidth = layout.width;
    job.resultHeight = layout.height;
    FolderHandle folder;
    if (!OpenOutputFolder(folder, run, job))
        return true;
    encoded = StreamTargaToJpeg(file, size, layout, std::move(rowStarts), run, job, folder);
    encoded.loaded = true;
    done = IsEncoded(encoded);
    return true;
}

// Only a Targa converted to JPEG is tried.
bool Streamed(EncodedOutput &encoded, bool &done, const RunRecord &run, ConversionJobRecord &job)
{
    if (InputFormatId(run, job) != FIF_TARGA || job.formatId != FIF_JPEG)
        return false;
    FILE *file = OpenRegularStream(job.inputPath);
    if (!file)
        return false;
    const bool streamed = StreamedConversion(file, encoded, done, run, job);
    fclose(file);
    return streamed;
}

bool Encode(EncodedOutput &encoded, const RunRecord &run, ConversionJobRecord &job)
{
    if (bool done = false; Streamed(encoded, done, run, job))
        return done;
    Bitmap current{LoadInputPicture(run, job)};
    if (current.bitmap == nullptr)
        return false;
    encoded.loaded = true;
    current.bitmap = RunPictureStages(std::exchange(current.bitmap, nullptr), run, job);
    if (current.bitmap == nullptr)
        return false;
    FolderHandle folder;
    if (!OpenOutputFolder(folder, run, job))
        return false;
    if (job.formatId == FIF_JPEG
        && !StageMemoryFits(current.bitmap, JpegEncoderBytes(FreeImage_GetWidth(current.bitmap),
                                                             FreeImage_GetHeight(current.bitmap),
                                                             FreeImage_GetBPP(current.bitmap), job.saveFlags)))
        return false;
    encoded = EncodeToTemporaryFile(current.bitmap, job.formatId, job.saveFlags, folder);
    encoded.loaded = true;
    return IsEncoded(encoded);
}

// The encoded file copied to standard output, unless what standard output
// leads to is a file the run protects (its input, say).
bool CommitToStandardOutput(EncodedOutput &encoded, const ProtectedFiles *protectedFiles)
{
    const FileFault replaced = protectedFiles ? ProtectedFault(*protectedFiles, kStandardOutputPath) : FileFault::None;
    const bool written = replaced == FileFault::None && CopyOutputToStandardOutput(encoded.file);
    if (!written)
        NoteFileFault(replaced != FileFault::None ? replaced : FileFault::WriteFailed);
    DiscardEncodedOutput(encoded);
    return written;
}

} // namespace

FIBITMAP *LoadInputPicture(const RunRecord &run, ConversionJobRecord &job)
{
    Bitmap current{LoadInput(run, job)};
    job.inputBpp = current.bitmap ? int32_t(FreeImage_GetBPP(current.bitmap)) : 0;
    if (!current.Continues())
        return nullptr;
    if (FreeImage_GetWidth(current.bitmap) == 0 || FreeImage_GetHeight(current.bitmap) == 0) {
        NoteFileFault(FileFault::EmptyPicture);
        return nullptr;
    }
    return std::exchange(current.bitmap, nullptr);
}

FIBITMAP *RunPictureStages(FIBITMAP *loaded, const RunRecord &run, ConversionJobRecord &job)
{
    Bitmap current{loaded};
    int width = 0;
    int height = 0;
    const bool converted = RunStages(current, width, height, run, job);
    job.resultWidth = width;
    job.resultHeight = height;
    return converted ? std::exchange(current.bitmap, nullptr) : nullptr;
}

bool EncodeOneFile(EncodedOutput &encoded, const RunRecord &run, ConversionJobRecord &job)
{
    encoded = {};
    TakeFileFault();
    bool done = false;
    try {
        done = Encode(encoded, run, job);
    } catch (const std::bad_alloc &) {
        // An allocation inside Qt or the standard library: the file fails,
        // and every bitmap it held has been unloaded on the way out.
        NoteFileFault(FileFault::OutOfMemory);
        done = false;
    }
    ReleaseFileMemory();
    return done;
}

QString NameOneFile(const RunRecord &run, ConversionJobRecord &job)
{
    const QString fileName = ExpandFilenameMask(run, job);
    job.outputPath = job.standardOutput ? kStandardOutputPath : OutputPathFor(fileName, run, job);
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

bool CommitOneFile(EncodedOutput &encoded, const QString &fileName, const ConversionJobRecord &job,
                   const ProtectedFiles *protectedFiles, RunOutputs *written)
{
    if (job.standardOutput)
        return CommitToStandardOutput(encoded, protectedFiles);
    if (written && TakenInRun(*written, encoded, fileName, job.outputPath)) {
        NoteFileFault(FileFault::OutputTakenInRun);
        DiscardEncodedOutput(encoded);
        return false;
    }
    FileIdentity identity;
    const bool known = EncodedIdentity(encoded, identity.first, identity.second);
    const bool committed = MayWrite(fileName, encoded, job, protectedFiles)
        && CommitEncodedOutput(encoded, fileName, written ? &written->unflushed : nullptr, job.inputPath);
    DiscardEncodedOutput(encoded);
    if (committed && written) {
        if (known)
            written->files[identity] = KeyOfPath(fileName.toCaseFolded());
        else
            written->paths.insert(KeyOfPath(QDir::cleanPath(job.outputPath)));
    }
    return committed;
}

bool ConvertOneFile(const RunRecord &run, ConversionJobRecord &job)
{
    EncodedOutput encoded;
    const bool encodedOk = EncodeOneFile(encoded, run, job);
    // A file whose picture was made gets its name even when it then fails, as
    // the path it would have been saved under.
    if (!encoded.loaded)
        return false;
    const QString fileName = NameOneFile(run, job);
    if (!encodedOk) {
        DiscardEncodedOutput(encoded);
        return false;
    }
    return CommitOneFile(encoded, fileName, job);
}
