/*
 * Turns the output settings into FreeImage save flags and writes a bitmap to disk through a
 * QSaveFile. SaveFlags finds the extension in a table of per-format functions.
 * SaveBitmapAtomically hands FreeImage a set of callbacks whose handle is a SaveTarget, so the
 * encoder's writes land in a temporary file that takes the final name only at commit. The write
 * callback also starts writeback as data builds up.
 */
#include "engine/saving.h"

#include "engine/settings.h"

#include <QFile>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Value of an enumeration code in a table indexed by the code; 0 outside it.
template <typename Enum, size_t N>
int32_t Coded(Enum code, const int32_t (&values)[N])
{
    // A negative code turns into a huge size_t, so the one upper bound check rejects it as well.
    const auto index = static_cast<size_t>(code);
    return index < N ? values[index] : 0;
}

int32_t BmpFlags(const OutputSettings &o)
{
    return o.bmpCompression == BmpCompression::Rle ? BMP_SAVE_RLE : 0;
}

int32_t ExrFlags(const OutputSettings &o)
{
    // The list is indexed by the enumeration's code, so its order must follow those codes; the
    // same holds for the other lists passed to Coded.
    return Coded(o.exrCompression, {EXR_NONE, EXR_ZIP, EXR_PIZ, EXR_PXR24, EXR_B44});
}

int32_t JpgFlags(const OutputSettings &o)
{
    // The quality number sits in the low bits and is joined by one chroma and one mode flag:
    // quality 95 with chroma code 2 and mode code 1 gives 95 | JPEG_SUBSAMPLING_420 |
    // JPEG_BASELINE.
    return o.jpgQuality
        | Coded(o.jpgChroma, {JPEG_SUBSAMPLING_444, JPEG_SUBSAMPLING_422, JPEG_SUBSAMPLING_420,
                              JPEG_SUBSAMPLING_411})
        | Coded(o.jpgSaveAs, {0, JPEG_BASELINE, JPEG_OPTIMIZE, JPEG_PROGRESSIVE});
}

// Takes settings it does not use because kFlagsRows needs one signature for all its functions.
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
constexpr qint64 kWritebackStep = 1 << 20;

struct SaveTarget {
    QSaveFile file;
    qint64 handedOver = 0;  // bytes already given to writeback

    explicit SaveTarget(const QString &path) : file(path) {}

    void StartWriteback()
    {
        // Less than one step (1,048,576 bytes) waits for later writes. After the encoder has
        // seeked back, end can lie below handedOver; the difference is then negative and nothing
        // is handed over. The flush must come first, since the range call on the descriptor sees
        // only data that has left QSaveFile's buffer.
        const qint64 end = file.pos();
        if (end - handedOver < kWritebackStep || !file.flush())
            return;
        // This only starts the writing and does not make the data durable, so its result is not
        // needed for the save to succeed.
        sync_file_range(file.handle(), handedOver, end - handedOver, SYNC_FILE_RANGE_WRITE);
        handedOver = end;
    }
};

// FreeImage handle I/O over the open temporary file.
unsigned WriteToTarget(void *buffer, unsigned size, unsigned count, fi_handle handle)
{
    auto *target = static_cast<SaveTarget *>(handle);
    // Widened to 64 bits before multiplying, so a large size times count does not wrap.
    const qint64 bytes = qint64(size) * count;
    if (size == 0 || target->file.write(static_cast<const char *>(buffer), bytes) != bytes)
        return 0;
    // Reached only after a full write. The value returned next counts items, not bytes, as fwrite
    // does: size 2 and count 100 write 200 bytes and return 100.
    target->StartWriteback();
    return count;
}

// Fills the read slot of FreeImageIO; the target is opened for writing only, so it reports zero
// items.
unsigned ReadNothing(void *, unsigned, unsigned, fi_handle) { return 0; }

int SeekTarget(fi_handle handle, long offset, int origin)
{
    QSaveFile &file = static_cast<SaveTarget *>(handle)->file;
    // SEEK_SET keeps this base of 0. With SEEK_END, a size of 1000 and an offset of -10 lead to
    // position 990.
    qint64 base = 0;
    if (origin == SEEK_CUR)
        base = file.pos();
    else if (origin == SEEK_END)
        base = file.size();
    return file.seek(base + offset) ? 0 : -1;
}

long TellTarget(fi_handle handle)
{
    return long(static_cast<SaveTarget *>(handle)->file.pos());
}

} // namespace

int32_t SaveFlags(const QString &extension)
{
    // The match is exact and case sensitive: "jpg" finds its row, while "JPG" and "jpeg" fall
    // through to 0.
    for (const FlagsRow &row : kFlagsRows)
        if (extension == QLatin1String(row.extension))
            return row.flags(Settings.OutputSettings);
    return 0;
}

bool SaveBitmapAtomically(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const QString &path)
{
    if (!bitmap)
        return false;
    SaveTarget target(path);
    if (!target.file.open(QIODevice::WriteOnly))
        return false;
    FreeImageIO io{ReadNothing, WriteToTarget, SeekTarget, TellTarget};
    if (!FreeImage_SaveToHandle(FREE_IMAGE_FORMAT(formatId), bitmap, &io, &target, flags)) {
        target.file.cancelWriting();
        return false;
    }
    // QSaveFile remembers an earlier write error, such as a full disk, and then refuses here, so
    // the result must be passed on even though the encoder reported success.
    return target.file.commit();
}

bool IsSameFile(const QString &first, const QString &second)
{
    struct stat a {};
    struct stat b {};
    // Inode numbers repeat across devices, so both values must agree. If either path cannot be
    // examined the answer is false, even for two equal strings.
    return stat(QFile::encodeName(first).constData(), &a) == 0
        && stat(QFile::encodeName(second).constData(), &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
