// Our JPEG writer against FreeImage's JPEG save with the flags made from the
// same options: the same bytes for every option the product sets, every
// depth it writes and every picture kind.
#include "engine/records/bitmap_memory.h"
#include "engine/records/file_faults.h"
#include "engine/output/jpeg_writer.h"
#include "engine/output/saving.h"
#include "engine/targa/targa_check.h"
#include "support/test_support.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The sink's context is the vector to append to. Returning true tells the writer to go on; a false
// would fail the encoding.
bool Collect(void *context, const uint8_t *bytes, size_t count)
{
    auto *out = static_cast<std::vector<uint8_t> *>(context);
    out->insert(out->end(), bytes, bytes + count);
    return true;
}

std::vector<uint8_t> OurJpeg(FIBITMAP *bitmap, const JpegOptions &options)
{
    std::vector<uint8_t> bytes;
    // A failure may leave part of a file behind, so the bytes are dropped and an empty result
    // stands for failure.
    if (WriteJpegBitmap(bitmap, options, JpegSink{&bytes, Collect}) != FileFault::None)
        bytes.clear();
    return bytes;
}

std::vector<uint8_t> FreeImageJpeg(FIBITMAP *bitmap, int flags)
{
    FIMEMORY *memory = FreeImage_OpenMemory();
    std::vector<uint8_t> bytes;
    if (FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory, flags)) {
        BYTE *data = nullptr;
        DWORD size = 0;
        // The data pointer belongs to the memory stream, so the bytes are copied before the stream
        // is closed.
        FreeImage_AcquireMemory(memory, &data, &size);
        bytes.assign(data, data + size);
    }
    FreeImage_CloseMemory(memory);
    return bytes;
}

// Every combination of the product's options: a few qualities, the four
// subsamplings and none named, and the four ways of saving.
std::vector<JpegOptions> ProductOptions()
{
    // 5 qualities x 5 subsamplings x 4 ways of saving make 100 option sets, so each picture
    // compared is encoded 200 times.
    std::vector<JpegOptions> options;
    for (const int quality : {1, 30, 75, 95, 100})
        for (const JpegSubsampling subsampling : {JpegSubsampling::S444, JpegSubsampling::S422, JpegSubsampling::S420,
                                                  JpegSubsampling::S411, JpegSubsampling::Unnamed})
            for (const JpegSaveMode saveMode : {JpegSaveMode::Standard, JpegSaveMode::Baseline,
                                                JpegSaveMode::Optimised, JpegSaveMode::Progressive})
                options.push_back({quality, subsampling, saveMode});
    return options;
}

// Bytes that differ, or a failure of either side, for any of the options.
void ExpectSameJpegs(FIBITMAP *bitmap, const std::string &what)
{
    ASSERT_TRUE(JpegWriterTakes(bitmap)) << what;
    for (const JpegOptions &options : ProductOptions()) {
        const int flags = JpegSaveFlags(options);
        const std::vector<uint8_t> theirs = FreeImageJpeg(bitmap, flags);
        // Checked before comparing, since failure is an empty vector on both sides and two
        // failures would otherwise count as equal.
        ASSERT_FALSE(theirs.empty()) << what;
        ASSERT_EQ(OurJpeg(bitmap, options), theirs) << what << ", flags " << std::hex << flags;
    }
}

// Gives null for a file the loader refuses. The bitmap outlives the call to ReleaseFileMemory and
// belongs to the caller.
FIBITMAP *LoadTarga(const QString &path)
{
    const QByteArray file = ReadBytes(path);
    FIBITMAP *bitmap = LoadCheckedTargaMemory(reinterpret_cast<const uint8_t *>(file.constData()), file.size()).bitmap;
    ReleaseFileMemory();
    return bitmap;
}

TEST(JpegWriterTest, EveryCorpusPictureAtEveryDepthEncodesAsFreeImageEncodesIt)
{
    int pictures = 0;
    QDirIterator files(TestDataPath(QStringLiteral("tga-corpus")), {QStringLiteral("*.tga")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        FIBITMAP *loaded = LoadTarga(path);
        if (!loaded)
            continue;
        // As loaded (8-bit grey or palette, 24-bit), and as the depth stage makes 8 and 24 bits.
        FIBITMAP *grey = FreeImage_ConvertTo8Bits(loaded);
        // Both conversions make new bitmaps, so three have to be unloaded for each file.
        FIBITMAP *colour = FreeImage_ConvertTo24Bits(loaded);
        const std::string name = QFileInfo(path).fileName().toStdString();
        // A loaded picture may be of a kind the writer does not take, and ExpectSameJpegs would
        // fail on it. The converted ones must be taken, so they go without this check.
        if (JpegWriterTakes(loaded))
            ExpectSameJpegs(loaded, name + " as loaded");
        ExpectSameJpegs(grey, name + " at 8 bits");
        ExpectSameJpegs(colour, name + " at 24 bits");
        FreeImage_Unload(grey);
        FreeImage_Unload(colour);
        FreeImage_Unload(loaded);
        ++pictures;
    }
    // Refused files are skipped above, so without a minimum count an empty folder or a loader
    // refusing everything would pass.
    EXPECT_GE(pictures, 25);
}

// A 13 x 9 picture of every kind, with its own resolution and thumbnail.
TEST(JpegWriterTest, ReversedGreyResolutionAndThumbnailsEncodeAsFreeImageEncodesThem)
{
    // Neither 13 nor 9 is a multiple of 8, so the blocks at the right and bottom edges are
    // incomplete. A row holds 39 bytes of pixels but takes 40, as FreeImage aligns rows to 4
    // bytes.
    FIBITMAP *colour = FreeImage_Allocate(13, 9, 24);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13 * 3; ++x)
            FreeImage_GetScanLine(colour, y)[x] = BYTE(x * 37 + y * 11);
    FIBITMAP *reversed = FreeImage_ConvertTo8Bits(colour);
    RGBQUAD *palette = FreeImage_GetPalette(reversed);
    // Index 0 becomes white and 255 black, so index 10 now means level 245. A writer that took
    // indices for levels would give a negative picture.
    for (int i = 0; i < 256; ++i)
        palette[i] = RGBQUAD{BYTE(255 - i), BYTE(255 - i), BYTE(255 - i), 0};
    ASSERT_EQ(FreeImage_GetColorType(reversed), FIC_MINISWHITE);
    ExpectSameJpegs(reversed, "reversed grey");

    // Dots per metre times 0.0254: 3937 gives 100 dpi and 1181 gives 30. The two differ, so
    // swapped axes would show.
    FreeImage_SetDotsPerMeterX(colour, 3937);
    FreeImage_SetDotsPerMeterY(colour, 1181);
    ExpectSameJpegs(colour, "100 x 30 dpi");
    // The three thumbnails are made before the loop starts, while the picture has none itself. The
    // last is 16-bit and full size, a depth that a JPEG cannot hold as it is.
    for (FIBITMAP *thumbnail : {FreeImage_Rescale(colour, 5, 3), FreeImage_Rescale(reversed, 5, 3),
                                FreeImage_ConvertTo16Bits555(colour)}) {
        // FreeImage attaches a copy, which replaces the previous thumbnail, so the original can be
        // unloaded at the end of the turn.
        FreeImage_SetThumbnail(colour, thumbnail);
        ExpectSameJpegs(colour, "thumbnail of " + std::to_string(FreeImage_GetBPP(thumbnail)) + " bits");
        FreeImage_Unload(thumbnail);
    }
    FreeImage_Unload(reversed);
    FreeImage_Unload(colour);
}

TEST(JpegWriterTest, AFailedWriteFailsTheEncoding)
{
    FIBITMAP *colour = FreeImage_Allocate(64, 64, 24);
    const JpegSink failing{nullptr, [](void *, const uint8_t *, size_t) { return false; }};
    EXPECT_EQ(WriteJpegBitmap(colour, JpegOptions{100, JpegSubsampling::S444}, failing), FileFault::EncoderRefused);
    FreeImage_Unload(colour);
}

} // namespace

TEST(JpegWriterTest, TheLibrarysOwnAllocationFailingIsOutOfMemory)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer's allocator ends the process instead of failing an allocation";
    // In a child whose address space ends a little above what it holds: the
    // picture is there, the coefficients progressive coding keeps are not.
    FIBITMAP *picture = FreeImage_Allocate(4000, 4000, 24);
    ASSERT_NE(picture, nullptr);
    // The limit is set in a child process so that the test program keeps its own memory. The child
    // leaves through _exit on every path, so it neither runs further tests nor flushes output
    // buffered by the parent.
    const pid_t child = fork();
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        FILE *status = fopen("/proc/self/statm", "r");
        unsigned long pages = 0;
        if (!status || fscanf(status, "%lu", &pages) != 1)
            _exit(3);
        fclose(status);
        // The first number in statm is the size of the address space in pages. 16 MiB on top is
        // too little: at 2 bytes a coefficient, the 4000 x 4000 brightness values alone need 32
        // million bytes.
        const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (16u << 20);
        limit.rlim_cur = room;
        setrlimit(RLIMIT_AS, &limit);
        std::vector<uint8_t> bytes;
        // Taken after the limit is set; 1 MiB fits in the room left.
        bytes.reserve(1 << 20);
        const JpegOptions progressive{.saveMode = JpegSaveMode::Progressive};
        const FileFault fault = WriteJpegBitmap(picture, progressive, JpegSink{&bytes, [](void *, const uint8_t *, size_t) {
                                                    return true;
                                                }});
        // Success is the failure case here: 0 is returned only when the writer reported
        // OutOfMemory.
        _exit(fault == FileFault::None ? 1 : fault == FileFault::OutOfMemory ? 0 : 2);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    FreeImage_Unload(picture);
    // A child ended by a signal, such as a crash on the failed allocation, is caught here, as it
    // has no exit status to compare.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the encoding succeeded, 2: another reason, 3: no size";
}
