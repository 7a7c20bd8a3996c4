#include "cli/run_checks.h"

#include "cli/keywords.h"
#include "engine/bit_depth.h"
#include "engine/formats.h"
#include "gui/gui_module.h"

#include <QFileInfo>
#include <cmath>

namespace {

QString Number(int64_t value)
{
    return QString::number(value);
}

template <typename Enum>
QString Name(KeywordList list, Enum code)
{
    return KeywordName(list, static_cast<int>(code));
}

const InputSettings &In()
{
    return Settings.InputSettings;
}

const OutputSettings &Out()
{
    return Settings.OutputSettings;
}

// Input formats with options of their own.
struct InputFormatEcho {
    const char *format;
    QStringList (*lines)();
};

const InputFormatEcho kInputFormats[] = {
    {"dds", [] { return QStringList{"DDS Load As: " + Name(DdsLoadAsKeywords, In().ddsLoadAs)}; }},
    {"gif", [] { return QStringList{"GIF Frame Loading: " + Name(FrameLoadingKeywords, In().gifFrameLoading)}; }},
    {"ico", [] { return QStringList{"ICO Frame Loading: " + Name(FrameLoadingKeywords, In().icoFrameLoading)}; }},
    {"raw",
     [] {
         return QStringList{"RAW Load As: " + Name(RawLoadAsKeywords, In().rawLoadAs),
                            "RAW Header Size: " + Number(In().rawHeaderSize),
                            "RAW Image Width: " + Number(In().rawImageWidth),
                            "RAW Image Height: " + Number(In().rawImageHeight),
                            "RAW Tone Mapping: " + Name(RawToneMappingKeywords, In().rawToneMapping)};
     }},
    {"tiff", [] { return QStringList{"TIFF Frame Loading: " + Name(FrameLoadingKeywords, In().tiffFrameLoading)}; }},
};

// Output formats with options beyond their bit depth, echoed after the
// "<FORMAT> BPP: " line every format has.
struct OutputFormatEcho {
    const char *format;
    QStringList (*lines)();
    QString (*test)() = nullptr;
};

const OutputFormatEcho kOutputFormats[] = {
    {"bmp",
     [] {
         return QStringList{"BMP Compression: " + Name(BmpCompressionKeywords, Out().bmpCompression),
                            "BMP Color Table: " + Name(BmpColorTableKeywords, Out().bmpColorTable)};
     }},
    {"exr", [] { return QStringList{"EXR Compression: " + Name(ExrCompressionKeywords, Out().exrCompression)}; }},
    {"jpg",
     [] {
         return QStringList{"JPG Quality: " + Number(Out().jpgQuality),
                            "JPG Chroma Subsampling: " + Name(JpgChromaKeywords, Out().jpgChroma),
                            "JPG Save As: " + Name(JpgSaveAsKeywords, Out().jpgSaveAs)};
     },
     [] {
         const int quality = Out().jpgQuality;
         return quality < 1 || quality > 100 ? QStringLiteral("Error: Invalid jpg-quality value") : QString();
     }},
    {"png",
     [] {
         return QStringList{"PNG Compression: " + Name(PngCompressionKeywords, Out().pngCompression),
                            "PNG Interlaced: " + Number(Out().pngInterlaced)};
     }},
    {"tga", [] { return QStringList{"TGA Compression: " + Name(TgaCompressionKeywords, Out().tgaCompression)}; }},
    {"tiff",
     [] {
         return QStringList{"TIFF Compression: " + Name(TiffCompressionKeywords, Out().tiffCompression),
                            "TIFF Color Model: " + Name(TiffColorModelKeywords, Out().tiffColorModel)};
     }},
};

// One row of the settings echo: printed (in debug) and tested when it applies.
struct SettingsRow {
    bool (*applies)();
    QStringList (*lines)();
    QString (*test)() = nullptr;
};

const TransformSettings &Tr()
{
    return Settings.TransformSettings;
}
const AdjustmentSettings &Adj()
{
    return Settings.AdjustmentSettings;
}
const FrameSettings &Fr()
{
    return Settings.FrameSettings;
}
const WatermarkSettings &Wm()
{
    return Settings.WatermarkSettings;
}
const AdvancedSettings &Adv()
{
    return Settings.AdvancedSettings;
}

bool Always()
{
    return true;
}

QString OutsidePercent(int value, const char *error)
{
    return value < -100 || value > 100 ? QString::fromLatin1(error) : QString();
}

const SettingsRow kSettingsRows[] = {
    {[] { return Tr().doImageRotation != 0; },
     [] {
         return QStringList{"Image Rotation Type: " + Name(ImageRotationTypeKeywords, Tr().imageRotationType),
                            "Image Rotation: " + Number(Tr().imageRotation),
                            "Image Rotation Back Color: " + Tr().imageRotationBackColor};
     }},
    {[] { return Tr().doImageResize != 0; },
     [] { return QStringList{"Width: " + Number(Tr().imageWidth) + " " + Name(SizeUnitKeywords, Tr().imageWidthUnit)}; },
     [] { return Tr().imageWidth == 0 ? QStringLiteral("Error: Invalid width value") : QString(); }},
    {[] { return Tr().doImageResize != 0; },
     [] {
         return QStringList{"Height: " + Number(Tr().imageHeight) + " " + Name(SizeUnitKeywords, Tr().imageHeightUnit)};
     },
     [] { return Tr().imageHeight == 0 ? QStringLiteral("Error: Invalid height value") : QString(); }},
    {[] { return Tr().doImageResize != 0; },
     [] {
         return QStringList{"Keep Aspect Ratio: " + Number(Tr().keepAspectRatio),
                            "Image Resize Type: " + Name(ImageResizeTypeKeywords, Tr().imageResizeType),
                            "Image Resize Algorithm: " + Name(ImageResizeAlgorithmKeywords, Tr().imageResizeAlgorithm)};
     }},
    {Always,
     [] {
         return QStringList{"Flip Horizontal: " + Number(Tr().doImageFlipHorizontal),
                            "Flip Vertical: " + Number(Tr().doImageFlipVertical)};
     }},
    {[] { return Adj().doImageColorCorrection != 0; },
     [] { return QStringList{"Brightness: " + Number(Adj().imageBrightness)}; },
     [] { return OutsidePercent(Adj().imageBrightness, "Error: Invalid brightness value"); }},
    {[] { return Adj().doImageColorCorrection != 0; },
     [] { return QStringList{"Contrast: " + Number(Adj().imageContrast)}; },
     [] { return OutsidePercent(Adj().imageContrast, "Error: Invalid contrast value"); }},
    {[] { return Adj().doImageColorCorrection != 0; },
     [] { return QStringList{"Gamma: " + QString::number(Adj().imageGamma, 'f', 2)}; },
     [] {
         const float gamma = Adj().imageGamma;
         const bool valid = !std::isnan(gamma) && gamma >= 0.01f && gamma <= 9.99f;
         return valid ? QString() : QStringLiteral("Error: Invalid gamma value");
     }},
    {[] { return Adj().doImageColorCorrection != 0; },
     [] { return QStringList{"Invert: " + Number(Adj().imageInvert)}; }},
    {Always, [] { return QStringList{"Greyscale: " + Number(Adj().doImageGreyscale)}; }},
    {[] { return Adj().doImageThreshold != 0; },
     [] { return QStringList{"Image Threshold: " + Number(Adj().imageThreshold)}; }},
    {Always, [] { return QStringList{"Frame: " + Name(DoFrameKeywords, Fr().doFrame)}; }},
    {[] { return Fr().doFrame == DoFrame::Solid; },
     [] {
         return QStringList{"Frame left: " + Number(Fr().solidLeft),
                            "Frame right: " + Number(Fr().solidRight),
                            "Frame top: " + Number(Fr().solidTop),
                            "Frame bottom: " + Number(Fr().solidBottom),
                            "Frame left color: " + Fr().solidLeftColor,
                            "Frame right color: " + Fr().solidRightColor,
                            "Frame top color: " + Fr().solidTopColor,
                            "Frame bottom color: " + Fr().solidBottomColor,
                            "Frame opacity: " + Number(Fr().solidOpacity)};
     }},
    {Always, [] { return QStringList{"Watermark: " + Name(DoWatermarkKeywords, Wm().doWatermark)}; }},
    {[] { return Wm().doWatermark == DoWatermark::Text; },
     [] {
         return QStringList{
             "Watermark text: " + Wm().text,
             "Watermark font: " + Wm().font,
             "Watermark font size: " + Number(Wm().fontSize),
             "Watermark font leading: " + Number(Wm().fontLeading),
             "Watermark font color: " + Wm().fontColor,
             "Watermark font style: " + Name(FontStyleKeywords, Wm().fontStyle),
             "Watermark font effect: " + Name(FontEffectKeywords, Wm().fontEffect),
             "Watermark text antialiasing: " + Number(Wm().textAntialiasing),
             "Watermark text alignment: " + Name(TextAlignmentKeywords, Wm().textAlignment),
             "Watermark text padding: " + Number(Wm().textPadding),
             "Watermark text opacity: " + Number(Wm().textOpacity),
             "Watermark background color: " + Wm().backColor,
             "Watermark background opacity: " + Number(Wm().backOpacity),
             "Watermark boundary: " + Name(WatermarkBoundaryKeywords, Wm().textBoundary),
             "Watermark position: " + Name(WatermarkPositionKeywords, Wm().textPosition),
             "Watermark offset (x/y): " + Number(Wm().textXOffset) + "/" + Number(Wm().textYOffset),
             "Watermark rotation: " + Number(Wm().textRotation),
             "Watermark size/mode: " + Name(WatermarkSizeKeywords, Wm().textSize)};
     },
     [] {
         // Fonts need the GUI application; the font stays open for the worker.
         const GuiModuleTable *gui = GuiModule();
         const bool opened = gui && gui->EnsureGuiApplication() && gui->LoadWatermarkFont();
         return opened ? QString() : QStringLiteral("Error: Invalid watermark font");
     }},
    {[] { return Wm().doWatermark == DoWatermark::Image; },
     [] {
         return QStringList{
             "Watermark image: " + Wm().image,
             "Watermark greyscale: " + Number(Wm().imageGreyscale),
             "Watermark opacity: " + Number(Wm().imageOpacity),
             "Watermark boundary: " + Name(WatermarkBoundaryKeywords, Wm().imageBoundary),
             "Watermark position: " + Name(WatermarkPositionKeywords, Wm().imagePosition),
             "Watermark offset (x/y): " + Number(Wm().imageXOffset) + "/" + Number(Wm().imageYOffset),
             "Watermark rotation: " + Number(Wm().imageRotation),
             "Watermark size/mode: " + Name(WatermarkSizeKeywords, Wm().imageSize)};
     },
     [] {
         // Loaded with the stage's own loader: a file it cannot read would
         // give an output without its watermark, reported as a success.
         const GuiModuleTable *gui = IsNonEmptyFile(Wm().image) ? GuiModule() : nullptr;
         const bool loads = gui && gui->CanLoadPicture(Wm().image);
         return loads ? QString() : QStringLiteral("Error: Invalid watermark image");
     }},
    {Always,
     [] {
         return QStringList{"Filename Mask: " + Adv().filenameMask,
                            "File Timestamp: " + Name(FileTimestampKeywords, Adv().fileTimestamp)};
     }},
    {[] { return Adv().fileTimestamp == FileTimestamp::Custom; },
     [] { return QStringList{"Custom Timestamp: " + Number(Adv().customTimestamp)}; }},
    {Always, [] { return QStringList{"Keep Subfolders: " + Number(Adv().keepSubfolders)}; }},
};

void EchoAll(const QStringList &lines, EchoLine echo)
{
    for (const QString &line : lines)
        echo(line);
}

} // namespace

bool IsNonEmptyFile(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0;
}

bool CheckBpp(const QString &extension, int bpp)
{
    return bpp == 0 || AllowedDepths(extension).contains(bpp);
}

void EchoInputFormat(const QString &inputFormat, EchoLine echo)
{
    for (const InputFormatEcho &format : kInputFormats)
        if (inputFormat == QLatin1String(format.format))
            EchoAll(format.lines(), echo);
}

QString CheckOutputFormat(const QString &extension, bool debug, EchoLine echo)
{
    const auto row = FormatTable.find(extension);
    const int bpp = row == FormatTable.end() ? 0 : Settings.OutputSettings.*(row->second.bppField);
    const OutputFormatEcho *own = nullptr;
    for (const OutputFormatEcho &format : kOutputFormats)
        if (extension == QLatin1String(format.format))
            own = &format;
    if (debug) {
        echo(extension.toUpper() + " BPP: " + Number(bpp));
        if (own)
            EchoAll(own->lines(), echo);
    }
    if (!CheckBpp(extension, bpp))
        return "Error: Invalid " + extension + "-bpp value";
    return own && own->test ? own->test() : QString();
}

QString CheckSettings(bool debug, EchoLine echo)
{
    for (const SettingsRow &row : kSettingsRows) {
        if (!row.applies())
            continue;
        if (debug)
            EchoAll(row.lines(), echo);
        if (row.test) {
            const QString error = row.test();
            if (!error.isEmpty())
                return error;
        }
    }
    return {};
}
