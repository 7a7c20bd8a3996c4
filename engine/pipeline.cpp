#include "engine/pipeline.h"

#include "engine/bit_depth.h"
#include "engine/colour_stages.h"
#include "engine/formats.h"
#include "engine/naming.h"
#include "engine/saving.h"
#include "engine/settings.h"
#include "engine/targa_check.h"
#include "engine/transforms.h"
#include "gui/gui_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Formats whose decoder must not see a file before our own structural check.
struct GuardedLoader {
    FREE_IMAGE_FORMAT format;
    FIBITMAP *(*load)(FILE *file, int formatId);
};

const GuardedLoader kGuardedLoaders[] = {
    {FIF_TARGA, LoadCheckedTargaFile},
};

// FreeImage format id of the job's input family, through the format tables.
// Only the product's own input families are read; any other choice (a stale
// or hand-edited setting) falls back to the first of them.
int InputFormatId()
{
    const QString &chosen = ConversionJob.inputFormat.isEmpty() ? Settings.InputSettings.format
                                                                : ConversionJob.inputFormat;
    const auto row = InputFormatMap.find(chosen);
    QString family = row == InputFormatMap.end() ? chosen : row->second.family;
    if (!InputExtensions.contains(family))
        family = InputExtensions.value(0);
    const auto format = FormatTable.find(family);
    if (format != FormatTable.end())
        return format->second.formatId;
    return FreeImage_GetFIFFromFilename(QFile::encodeName(family).constData());
}

using DrawingStage = FIBITMAP *(*GuiModuleTable::*)(FIBITMAP *, int, int);

// A frame or watermark stage, drawn in the GUI module; only a stage that is
// set loads the module. When it cannot be loaded the bitmap is unloaded and
// the file is not converted.
FIBITMAP *RunDrawingStage(bool wanted, DrawingStage stage, FIBITMAP *bitmap, int W, int H)
{
    if (bitmap == nullptr || !wanted)
        return bitmap;
    const GuiModuleTable *gui = GuiModule();
    if (gui == nullptr) {
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    return (gui->*stage)(bitmap, W, H);
}

FIBITMAP *LoadInput(const QString &path)
{
    const int formatId = InputFormatId();
    if (formatId < 0)
        return nullptr;
    FILE *file = fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return nullptr;
    FIBITMAP *bitmap = nullptr;
    bool guarded = false;
    for (const GuardedLoader &loader : kGuardedLoaders)
        if (loader.format == formatId) {
            bitmap = loader.load(file, formatId);
            guarded = true;
        }
    if (!guarded) {
        FreeImageIO io = StdioFreeImageIO();
        bitmap = FreeImage_LoadFromHandle(FREE_IMAGE_FORMAT(formatId), &io, file, 0);
    }
    fclose(file);
    return bitmap;
}

// The output is refused when the mask's name would leave its folder or when
// the path names the input file itself.
bool MayWrite(const QString &fileName, const QString &outputPath)
{
    return IsPlainFileName(fileName) && !IsSameFile(outputPath, ConversionJob.inputPath);
}

bool MakeOutputFolder(const QString &outputPath)
{
    if (!Settings.AdvancedSettings.keepSubfolders || ConversionJob.relativeFolder.isEmpty())
        return true;
    return QDir().mkpath(QFileInfo(outputPath).path());
}

} // namespace

bool ConvertOneFile()
{
    FIBITMAP *bitmap = LoadInput(ConversionJob.inputPath);
    ConversionJob.inputBpp = bitmap ? int32_t(FreeImage_GetBPP(bitmap)) : 0;
    if (!bitmap)
        return false;
    if (FreeImage_GetWidth(bitmap) == 0 || FreeImage_GetHeight(bitmap) == 0) {
        FreeImage_Unload(bitmap);
        return false;
    }

    bitmap = RotateStage(bitmap);
    bitmap = ResizeStage(bitmap, int(FreeImage_GetWidth(bitmap)), int(FreeImage_GetHeight(bitmap)));
    const int width = bitmap ? int(FreeImage_GetWidth(bitmap)) : 0;
    const int height = bitmap ? int(FreeImage_GetHeight(bitmap)) : 0;
    FlipStage(bitmap);
    bitmap = ColourAdjustStage(bitmap);
    bitmap = GreyscaleStage(bitmap);
    bitmap = ThresholdStage(bitmap);
    bitmap = RunDrawingStage(Settings.FrameSettings.doFrame != DoFrame::None, &GuiModuleTable::FrameStage,
                             bitmap, width, height);
    bitmap = RunDrawingStage(Settings.WatermarkSettings.doWatermark != DoWatermark::None,
                             &GuiModuleTable::WatermarkStage, bitmap, width, height);
    bitmap = SetBitDepth(bitmap);

    ConversionJob.resultWidth = width;
    ConversionJob.resultHeight = height;
    const QString fileName = ExpandFilenameMask();
    ConversionJob.outputPath = OutputPathFor(fileName);
    const QString &outputPath = ConversionJob.outputPath;

    const bool saved = bitmap && MayWrite(fileName, outputPath) && MakeOutputFolder(outputPath)
        && SaveBitmapAtomically(bitmap, ConversionJob.formatId, ConversionJob.saveFlags,
                                outputPath);
    if (bitmap)
        FreeImage_Unload(bitmap);
    return saved;
}
