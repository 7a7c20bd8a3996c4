// Conversions without pixel stages stream the Targa rows into the JPEG
// writer; their files must be byte for byte what loading the whole picture,
// bringing it to the output depth and saving it with FreeImage gives.
#include "engine/bitmap_memory.h"
#include "engine/grey_alpha.h"
#include "engine/pipeline.h"
#include "engine/targa_check.h"
#include "pipeline_support.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

FIBITMAP *LoadReference(const QByteArray &file)
{
    TargaLayout layout;
    const auto *data = reinterpret_cast<const uint8_t *>(file.constData());
    if (!CheckTargaMemory(data, file.size(), &layout))
        return nullptr;
    if (IsGreyAlphaTarga(layout)) {
        // FreeImage refuses these; our reader's grey bitmap is the picture.
        FIBITMAP *bitmap = LoadCheckedTargaMemory(data, file.size());
        TakeFileFault();
        ReleaseFileMemory();
        return bitmap;
    }
    FIMEMORY *memory = FreeImage_OpenMemory(const_cast<uint8_t *>(data), DWORD(file.size()));
    FIBITMAP *bitmap = FreeImage_LoadFromMemory(FIF_TARGA, memory, 0);
    FreeImage_CloseMemory(memory);
    return bitmap;
}

// FreeImage's path: the depth conversion the depth stage makes, then its JPEG save.
QByteArray ReferenceJpeg(FIBITMAP *loaded, int outputBpp, int flags)
{
    FIBITMAP *bitmap = loaded;
    if (int(FreeImage_GetBPP(loaded)) != outputBpp)
        bitmap = outputBpp == 8 ? FreeImage_ConvertTo8Bits(loaded) : FreeImage_ConvertTo24Bits(loaded);
    FIMEMORY *memory = FreeImage_OpenMemory();
    QByteArray bytes;
    if (FreeImage_SaveToMemory(FIF_JPEG, bitmap, memory, flags)) {
        BYTE *data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        bytes = QByteArray(reinterpret_cast<const char *>(data), int(size));
    }
    FreeImage_CloseMemory(memory);
    if (bitmap != loaded)
        FreeImage_Unload(bitmap);
    return bytes;
}

// Stage settings that change nothing, and the default of no stages at all.
const struct {
    const char *what;
    void (*set)(SettingsRecord &);
} kIdleStages[] = {
    {"no stages", [](SettingsRecord &) {}},
    {"rotation by 0 degrees",
     [](SettingsRecord &s) {
         s.TransformSettings.doImageRotation = 1;
         s.TransformSettings.imageRotation = 0;
     }},
    {"resize to 100 %",
     [](SettingsRecord &s) {
         s.TransformSettings.doImageResize = 1;
         s.TransformSettings.imageWidthUnit = s.TransformSettings.imageHeightUnit = SizeUnit::Percent;
         s.TransformSettings.imageWidth = s.TransformSettings.imageHeight = 100;
     }},
};

TEST(StreamedTargaTest, ConversionsWithoutPixelStagesWriteFreeImagesBytes)
{
    QTemporaryDir output;
    int compared = 0;
    QDirIterator files(TestDataPath(QString()), {QStringLiteral("*.tga")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        FIBITMAP *loaded = LoadReference(ReadBytes(path));
        if (!loaded)
            continue;
        // Every output depth under a few flags, and each idle stage set once.
        struct Case { int depth; int flags; void (*stages)(SettingsRecord &); const char *what; };
        std::vector<Case> cases;
        for (const int depth : {0, 8, 24})
            for (const int flags : {95 | JPEG_SUBSAMPLING_420, 80 | JPEG_SUBSAMPLING_444 | JPEG_PROGRESSIVE,
                                    60 | JPEG_SUBSAMPLING_411 | JPEG_BASELINE})
                cases.push_back({depth, flags, kIdleStages[0].set, kIdleStages[0].what});
        for (const auto &stages : kIdleStages)
            cases.push_back({0, 100 | JPEG_SUBSAMPLING_422 | JPEG_OPTIMIZE, stages.set, stages.what});
        for (const Case &c : cases) {
            const std::string what = QFileInfo(path).fileName().toStdString() + ", depth " + std::to_string(c.depth)
                + ", flags " + std::to_string(c.flags) + ", " + c.what;
            PrepareJpegJob(output.path() + QLatin1Char('/'));
            c.stages(Settings);
            ConversionJob.outputBpp = c.depth;
            ConversionJob.autoBpp = c.depth == 0;
            ConversionJob.saveFlags = c.flags;
            ConversionJob.inputPath = path;
            ASSERT_TRUE(ConvertOneFile()) << what;
            ASSERT_EQ(ReadBytes(ConversionJob.outputPath), ReferenceJpeg(loaded, ConversionJob.outputBpp, c.flags))
                << what;
            QFile::remove(ConversionJob.outputPath);
        }
        FreeImage_Unload(loaded);
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

} // namespace
