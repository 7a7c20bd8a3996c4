/*
 * Encodes a picture into a temporary file in the output folder and gives it its final name only at
 * the commit, so a failed encoding leaves nothing under that name. The encoding functions return
 * an EncodedOutput, which the caller then commits or discards; SaveBitmapAtomically encodes and
 * commits in one call. Bitmaps our JPEG writer takes go through it and others through FreeImage,
 * both ending in WriteToTarget. Commits may put off their flush, which FlushUnflushedOutputs then
 * does once per file system. The output settings are also turned into save flags and JPEG options
 * here.
 */
#include "engine/output/saving.h"

#include "engine/records/file_faults.h"
#include "engine/output/jpeg_writer.h"
#include "engine/settings/settings.h"

#include "platform/file_names.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Value of an enumeration code in a table indexed by the code; 0 outside it.
template <typename Enum, size_t N>
int32_t Coded(Enum code, const int32_t (&values)[N])
{
    // A negative code turns into a huge index, so the one comparison covers both ends.
    const auto index = static_cast<size_t>(code);
    return index < N ? values[index] : 0;
}

int32_t BmpFlags(const OutputSettings &o)
{
    return o.bmpCompression == BmpCompression::Rle ? BMP_SAVE_RLE : 0;
}

int32_t ExrFlags(const OutputSettings &o)
{
    // The position is the code, so the list has to follow the enumeration's order: code 2 saves
    // with EXR_PIZ.
    return Coded(o.exrCompression, {EXR_NONE, EXR_ZIP, EXR_PIZ, EXR_PXR24, EXR_B44});
}

int32_t JpgFlags(const OutputSettings &o)
{
    // Going through JpegOptions gives FreeImage's flags and our own writer the same starting
    // values.
    return JpegSaveFlags(JpegOptionsOf(o));
}

int32_t JxrFlags(const OutputSettings &) { return JXR_LOSSLESS; }

int32_t PngFlags(const OutputSettings &o)
{
    return Coded(o.pngCompression, {PNG_Z_NO_COMPRESSION, PNG_Z_BEST_SPEED,
                                    PNG_Z_DEFAULT_COMPRESSION, PNG_Z_BEST_COMPRESSION})
        | (o.pngInterlaced ? PNG_INTERLACED : 0);
}

int32_t TgaFlags(const OutputSettings &o)
{
    return o.tgaCompression == TgaCompression::Rle ? TARGA_SAVE_RLE : 0;
}

int32_t TiffFlags(const OutputSettings &o)
{
    return Coded(o.tiffCompression, {TIFF_NONE, TIFF_CCITTFAX3, TIFF_CCITTFAX4, TIFF_PACKBITS,
                                     TIFF_DEFLATE, TIFF_ADOBE_DEFLATE, TIFF_LZW, TIFF_JPEG,
                                     TIFF_LOGLUV})
        | (o.tiffColorModel == TiffColorModel::Cmyk ? TIFF_CMYK : 0);
}

int32_t WebpFlags(const OutputSettings &) { return WEBP_LOSSLESS; }

// Pairs an extension with the function that makes its flags. SaveFlags compares the text exactly,
// so "tif" or "JPG" would find no row and save with 0.
struct FlagsRow {
    const char *extension;
    int32_t (*flags)(const OutputSettings &);
};

// Extensions not listed save with no flags.
const FlagsRow kFlagsRows[] = {
    {"bmp", BmpFlags}, {"exr", ExrFlags}, {"jpg", JpgFlags}, {"jxr", JxrFlags},
    {"png", PngFlags}, {"tga", TgaFlags}, {"tiff", TiffFlags}, {"webp", WebpFlags},
};

// The commit's flush to disk is mostly done by then: written data is handed
// to the kernel's writeback in steps while the encoder still works.
constexpr off_t kWritebackStep = 1 << 20;

// The output's temporary file as the encoders write it.
struct SaveTarget {
    OutputTemporary &file;
    off_t handedOver = 0;  // bytes already given to writeback
    bool writeFailed = false;

    // Measures progress by the file position. With 1048576 bytes handed over, position 2000000 is
    // still short of a step, while 2100000 hands over 1051424 bytes. A failed lseek, or an encoder
    // that has moved back, gives a difference below the step and nothing happens.
    void StartWriteback()
    {
        const off_t end = lseek(file.fd, 0, SEEK_CUR);
        if (end - handedOver < kWritebackStep)
            return;
        // This only starts the writing and neither waits for it nor makes the file durable, so its
        // result can be ignored.
        sync_file_range(file.fd, handedOver, end - handedOver, SYNC_FILE_RANGE_WRITE);
        handedOver = end;
    }
};

// Why a file could not be created or renamed in the output folder.
FileFault FolderFault(int error)
{
    // The caller has to pass errno straight from the failed call, before another call changes it.
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return FileFault::OutputNotWritable;
    case ENOENT:
    case ENOTDIR:
        return FileFault::OutputFolderMissing;
    // A full disk, for one, ends here.
    default:
        return FileFault::WriteFailed;
    }
}

// FreeImage handle I/O over the open temporary file.
unsigned WriteToTarget(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    auto *target = static_cast<SaveTarget *>(handle);
    // Widened before multiplying, so a large block doesn't wrap at 32 bits.
    size_t left = size_t(size) * count;
    const char *bytes = static_cast<const char *>(buffer);
    // write may take fewer bytes than offered, so the loop goes on from where it stopped.
    while (left > 0) {
        const ssize_t written = write(target->file.fd, bytes, left);
        // A signal arrived before any byte was written; the same bytes are offered again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // FreeImage passes on only that the save failed. The flag lets EncodeWith tell a
            // failed write from an encoder that refused.
            target->writeFailed = true;
            return 0;
        }
        bytes += written;
        left -= size_t(written);
    }
    target->StartWriteback();
    // Counts items, not bytes, as fwrite does.
    return count;
}

bool WriteJpegBytes(void *context, const uint8_t *bytes, size_t count)
{
    // With an item size of 1 the returned count is a byte count, and a failed write returns 0,
    // which stops the encoder.
    return WriteToTarget(const_cast<uint8_t *>(bytes), 1, unsigned(count), context) == unsigned(count);
}

unsigned ReadNothing(void *, unsigned, unsigned, fi_handle) { return 0; }

int SeekTarget(fi_handle handle, long offset, int origin)
{
    // lseek returns the new offset, while FreeImage expects 0 or -1, as from fseek.
    return lseek(static_cast<SaveTarget *>(handle)->file.fd, offset, origin) < 0 ? -1 : 0;
}

long TellTarget(fi_handle handle)
{
    return long(lseek(static_cast<SaveTarget *>(handle)->file.fd, 0, SEEK_CUR));
}

} // namespace

JpegOptions JpegOptionsOf(const OutputSettings &o)
{
    // A code outside the lists names no subsampling and the standard coding.
    constexpr JpegSubsampling subsampling[] = {JpegSubsampling::S444, JpegSubsampling::S422, JpegSubsampling::S420,
                                               JpegSubsampling::S411};
    constexpr JpegSaveMode saveMode[] = {JpegSaveMode::Standard, JpegSaveMode::Baseline, JpegSaveMode::Optimised,
                                         JpegSaveMode::Progressive};
    const auto chroma = size_t(o.jpgChroma), saveAs = size_t(o.jpgSaveAs);
    JpegOptions options;
    // The quality shares one integer with the flag bits in JpegSaveFlags, so it must stay in
    // range: 128 would set a bit FreeImage reads as a flag. A setting of 0 becomes 1 and 150
    // becomes 100.
    options.quality = std::clamp(o.jpgQuality, 1, 100);
    options.subsampling = chroma < std::size(subsampling) ? subsampling[chroma] : JpegSubsampling::Unnamed;
    options.saveMode = saveAs < std::size(saveMode) ? saveMode[saveAs] : JpegSaveMode::Standard;
    return options;
}

int32_t JpegSaveFlags(const JpegOptions &options)
{
    // Both tables are indexed by the enumeration's code without a bounds check, so a new
    // enumerator needs an entry at its position. The closing 0 adds no subsampling flag, for
    // Unnamed.
    constexpr int32_t subsampling[] = {JPEG_SUBSAMPLING_444, JPEG_SUBSAMPLING_422, JPEG_SUBSAMPLING_420,
                                       JPEG_SUBSAMPLING_411, 0};
    constexpr int32_t saveMode[] = {0, JPEG_BASELINE, JPEG_OPTIMIZE, JPEG_PROGRESSIVE};
    return options.quality | subsampling[size_t(options.subsampling)] | saveMode[size_t(options.saveMode)];
}

int32_t SaveFlags(const QString &extension, const SettingsRecord &settings)
{
    for (const FlagsRow &row : kFlagsRows)
        if (extension == QLatin1String(row.extension))
            return row.flags(settings.OutputSettings);
    return 0;
}

namespace {

// Runs encode (None, or why it stopped) over a new temporary file in folder
// and starts writing it to disk.
template <typename Encoder>
EncodedOutput EncodeWith(const FolderHandle &folder, Encoder encode)
{
    EncodedOutput output;
    // Created by us in the output folder and named at the commit; a symbolic
    // link at the output name is replaced, never written through.
    if (!OpenOutputTemporaryIn(folder, output.file)) {
        // errno still holds the reason for the failed creation, so no call may come in between.
        output.fault = FolderFault(errno);
        return output;
    }
    SaveTarget target{output.file};
    if (const FileFault fault = encode(target); fault != FileFault::None) {
        // Discarded before returning, so that IsEncoded is false for the result and the caller
        // turns to the fault.
        DiscardOutputTemporary(output.file);
        // A want of memory is the cause even when the writing then failed.
        output.fault = fault == FileFault::EncoderRefused && target.writeFailed ? FileFault::WriteFailed : fault;
        return output;
    }
    StartWritingOutputTemporary(output.file);
    return output;
}

} // namespace

// Both flags and jpeg are needed and must come from the same settings: our writer reads only jpeg,
// FreeImage only flags, and the bitmap decides which of them runs.
EncodedOutput EncodeToTemporaryFile(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const JpegOptions &jpeg,
                                    const FolderHandle &folder)
{
    // Without a bitmap no temporary file is created.
    if (!bitmap) {
        EncodedOutput none;
        none.fault = FileFault::StageFailed;
        return none;
    }
    // JPEG goes through our own writer where it writes FreeImage's bytes.
    if (formatId == FIF_JPEG && JpegWriterTakes(bitmap))
        return EncodeWith(folder, [&](SaveTarget &target) {
            return WriteJpegBitmap(bitmap, jpeg, JpegSink{&target, WriteJpegBytes});
        });
    return EncodeWith(folder, [&](SaveTarget &target) {
        FreeImageIO io{ReadNothing, WriteToTarget, SeekTarget, TellTarget};
        return FreeImage_SaveToHandle(FREE_IMAGE_FORMAT(formatId), bitmap, &io, &target, flags) != FALSE
            ? FileFault::None
            : FileFault::EncoderRefused;
    });
}

namespace {

bool AppendBytes(void *context, const uint8_t *bytes, size_t count)
{
    static_cast<QByteArray *>(context)->append(reinterpret_cast<const char *>(bytes), qsizetype(count));
    return true;
}

} // namespace

EncodedBytes EncodeToMemory(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const JpegOptions &jpeg)
{
    EncodedBytes encoded;
    if (!bitmap) {
        encoded.fault = FileFault::StageFailed;
        return encoded;
    }
    if (formatId == FIF_JPEG && JpegWriterTakes(bitmap)) {
        // The sink has taken bytes by the time an encoding stops, so a failure clears them and no
        // partial picture is returned.
        encoded.fault = WriteJpegBitmap(bitmap, jpeg, JpegSink{&encoded.bytes, AppendBytes});
        if (encoded.fault != FileFault::None)
            encoded.bytes.clear();
    } else if (FIMEMORY *memory = FreeImage_OpenMemory()) {
        BYTE *data = nullptr;
        DWORD size = 0;
        // FreeImage_AcquireMemory gives a pointer into the stream's own buffer, so the bytes are
        // copied before FreeImage_CloseMemory frees it.
        if (FreeImage_SaveToMemory(FREE_IMAGE_FORMAT(formatId), bitmap, memory, flags) &&
            FreeImage_AcquireMemory(memory, &data, &size))
            encoded.bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
        FreeImage_CloseMemory(memory);
    }
    // FreeImage's branch sets no fault itself; a stream that didn't open or a refused save shows
    // here as empty bytes.
    if (encoded.bytes.isEmpty() && encoded.fault == FileFault::None)
        encoded.fault = FileFault::EncoderRefused;
    return encoded;
}

EncodedOutput EncodeJpegRowsToTemporaryFile(FIBITMAP *description, int height, JpegRows rows,
                                            const JpegOptions &jpeg, const FolderHandle &folder)
{
    return EncodeWith(folder, [&](SaveTarget &target) {
        return WriteJpegRows(description, height, rows, jpeg, JpegSink{&target, WriteJpegBytes});
    });
}

bool IsEncoded(const EncodedOutput &output)
{
    return IsOutputTemporaryOpen(output.file);
}

// With later null the flush comes before the new name. Otherwise it may be put off, and the output
// is then counted under its file system for FlushUnflushedOutputs.
FileFault CommitEncodedOutput(EncodedOutput &output, const QString &fileName, UnflushedOutputs *later,
                              const QString &inputPath)
{
    if (!IsEncoded(output))
        return FileFault::StageFailed;
    // The file system the output lands on, and a folder there for its flush,
    // taken before the commit closes the output's descriptors.
    struct stat folderStatus {};
    // The map is keyed by device, so an output whose device can't be read is not deferred.
    bool deferred = later && fstat(output.file.folder.fd, &folderStatus) == 0;
    FolderHandle flushFolder;
    // One folder per file system is enough for the flush, so only the first output there
    // duplicates its handle. If that fails, this output is flushed before it is named.
    if (deferred && !later->count(folderStatus.st_dev))
        deferred = DuplicateFolder(output.file.folder, flushFolder);
    bool flushedFirst = true;
    if (!CommitOutputTemporaryAs(output.file, fileName, deferred ? NewNameFlush::Later : NewNameFlush::Before,
                                 &flushedFirst))
        return errno == EISDIR ? FileFault::WriteFailed : FolderFault(errno);
    if (!flushedFirst) {
        // The first deferred output on a device creates the entry and leaves its folder there;
        // later ones only raise the count.
        UnflushedFileSystem &fileSystem = (*later)[folderStatus.st_dev];
        if (!IsFolderOpen(fileSystem.folder))
            fileSystem.folder = std::move(flushFolder);
        // After three deferred outputs outputs is 3 and firstInput still names the first one's
        // input.
        if (fileSystem.outputs++ == 0)
            fileSystem.firstInput = inputPath;
    }
    return FileFault::None;
}

FlushOutcome FlushUnflushedOutputs(UnflushedOutputs &later)
{
    FlushOutcome outcome;
    for (auto &[device, fileSystem] : later) {
        // One failed flush puts all the outputs counted on that file system in doubt, so the whole
        // count is added, though only the first input is named.
        if (fileSystem.outputs > 0 && !FlushFolderFileSystem(fileSystem.folder)) {
            outcome.failedInputs.push_back(fileSystem.firstInput);
            outcome.unwritten += fileSystem.outputs;
        }
    }
    // Emptied whether or not the flushes succeeded, so a second call reports nothing again.
    later.clear();
    return outcome;
}

void DiscardEncodedOutput(EncodedOutput &output)
{
    DiscardOutputTemporary(output.file);
}

bool OutputNameIdentity(const EncodedOutput &output, const QString &fileName, bool followLink, dev_t &device,
                        ino_t &inode)
{
    return EntryIdentity(output.file.folder, PathBytes(fileName), followLink, device, inode);
}

bool EncodedIdentity(const EncodedOutput &output, dev_t &device, ino_t &inode)
{
    struct stat status {};
    // On failure device and inode keep the values the caller gave them.
    if (!IsEncoded(output) || fstat(output.file.fd, &status) != 0)
        return false;
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

FileFault SaveBitmapAtomically(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const JpegOptions &jpeg,
                               const QString &path)
{
    const QFileInfo info(path);
    FolderHandle folder;
    // For a bare file name path() is ".", so the output goes to the current folder.
    if (!OpenFolder(info.path(), folder))
        return FolderFault(errno);
    EncodedOutput output = EncodeToTemporaryFile(bitmap, formatId, flags, jpeg, folder);
    // No map is passed, so the flush is not put off.
    return IsEncoded(output) ? CommitEncodedOutput(output, info.fileName()) : output.fault;
}

bool IsFileWithIdentity(const QString &path, dev_t device, ino_t inode)
{
    struct stat status {};
    // stat follows links, so a link leading to the file counts as the file; a missing path gives
    // false.
    return stat(PathBytes(path).constData(), &status) == 0 && status.st_dev == device
        && status.st_ino == inode;
}

bool IsSameFile(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    // Both paths have to exist: two equal texts naming a missing file give false, while a link and
    // its target give true.
    return stat(PathBytes(first).constData(), &a) == 0
        && stat(PathBytes(second).constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
