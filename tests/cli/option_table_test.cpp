/*
 * Checks the option table against the parser and the profile reader: nearly every option has a
 * case, each name finds its own row, and each case sets its fields. A case pairs an argument as
 * typed with a predicate over the global records Settings, ConversionJob and RunSwitches. The same
 * argument goes to ParseArguments directly, or is rewritten as a key and value line in a temporary
 * profile for ReadProfile. Both write into those shared globals, so a test calls
 * FreshCommandLineState first, then parses or reads, and only then asks the predicate. The last
 * three tests check by hand where the profile differs from the command line.
 */
#include "cli/option_parser.h"
#include "cli/option_table.h"
#include "cli_state.h"
#include "engine/records/job_record.h"
#include "support/test_support.h"

#include <cmath>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

// A reference, not a copy: the predicates below run after a parse and must see what it has just
// written. A copy would keep the values from program start, and the cases would fail whatever the
// parser did.
const SettingsRecord &S = Settings;

// The predicate captures nothing and reads the globals, so its answer counts only directly after
// this case's argument went into a fresh state. The argument also supplies the option's name for
// the coverage check and the key and value of its profile line.
struct OptionCase {
    const char *argument;             // as written on the command line
    std::function<bool()> isApplied;  // the fields it must have set
};

// One case for every option the profile reads too; values differ from the
// command-line defaults.
const std::vector<OptionCase> &SharedCases()
{
    // Each of these runs twice, once as an argument and once as a profile line, so an option the
    // profile does not read belongs in the other list. Where an option also turns a stage on, the
    // case checks the switch along with the value: "--width=320" must set doImageResize to 1 as
    // well as imageWidth to 320. A new option needs a value other than its default, or the case
    // would pass without anything being set.
    static const std::vector<OptionCase> cases = {
        {"--dds-load-as=rgba", [] { return S.InputSettings.ddsLoadAs == DdsLoadAs::Rgba; }},
        {"--gif-frame-loading=last", [] { return S.InputSettings.gifFrameLoading == FrameLoading::Last; }},
        {"--ico-frame-loading=first", [] { return S.InputSettings.icoFrameLoading == FrameLoading::First; }},
        {"--tiff-frame-loading=random", [] { return S.InputSettings.tiffFrameLoading == FrameLoading::Random; }},
        {"--raw-load-as=48hs", [] { return S.InputSettings.rawLoadAs == RawLoadAs::Rgb48Hs; }},
        {"--raw-header-size=12", [] { return S.InputSettings.rawHeaderSize == 12; }},
        {"--raw-width=640", [] { return S.InputSettings.rawImageWidth == 640; }},
        {"--raw-height=480", [] { return S.InputSettings.rawImageHeight == 480; }},
        {"--raw-tone-mapping=drr", [] { return S.InputSettings.rawToneMapping == RawToneMapping::Drr; }},
        {"--jobs=3", [] { return RunSwitches.jobs == 3 && RunSwitches.jobsGiven == 1; }},
        {"--skip-existing", [] { return ConversionJob.skipExisting == 1; }},
        {"--dry-run", [] { return ConversionJob.dryRun == 1; }},
        {"--bmp-bpp=4", [] { return S.OutputSettings.bmpBpp == 4; }},
        {"--dds-bpp=32", [] { return S.OutputSettings.ddsBpp == 32; }},
        {"--exr-bpp=96", [] { return S.OutputSettings.exrBpp == 96; }},
        {"--gif-bpp=8", [] { return S.OutputSettings.gifBpp == 8; }},
        {"--hdr-bpp=96", [] { return S.OutputSettings.hdrBpp == 96; }},
        {"--ico-bpp=16", [] { return S.OutputSettings.icoBpp == 16; }},
        {"--j2k-bpp=48", [] { return S.OutputSettings.j2kBpp == 48; }},
        {"--jng-bpp=32", [] { return S.OutputSettings.jngBpp == 32; }},
        {"--jp2-bpp=24", [] { return S.OutputSettings.jp2Bpp == 24; }},
        {"--jpg-bpp=8", [] { return S.OutputSettings.jpgBpp == 8; }},
        {"--jxr-bpp=96", [] { return S.OutputSettings.jxrBpp == 96; }},
        {"--pbm-bpp=1", [] { return S.OutputSettings.pbmBpp == 1; }},
        {"--pcx-bpp=24", [] { return S.OutputSettings.pcxBpp == 24; }},
        {"--pfm-bpp=96", [] { return S.OutputSettings.pfmBpp == 96; }},
        {"--pgm-bpp=8", [] { return S.OutputSettings.pgmBpp == 8; }},
        {"--png-bpp=48", [] { return S.OutputSettings.pngBpp == 48; }},
        {"--ppm-bpp=48", [] { return S.OutputSettings.ppmBpp == 48; }},
        {"--psd-bpp=32", [] { return S.OutputSettings.psdBpp == 32; }},
        {"--tga-bpp=16", [] { return S.OutputSettings.tgaBpp == 16; }},
        {"--tiff-bpp=1", [] { return S.OutputSettings.tiffBpp == 1; }},
        {"--wbmp-bpp=1", [] { return S.OutputSettings.wbmpBpp == 1; }},
        {"--webp-bpp=32", [] { return S.OutputSettings.webpBpp == 32; }},
        {"--xpm-bpp=24", [] { return S.OutputSettings.xpmBpp == 24; }},
        {"--bmp-compression=rle", [] { return S.OutputSettings.bmpCompression == BmpCompression::Rle; }},
        {"--bmp-color-table=exact", [] { return S.OutputSettings.bmpColorTable == BmpColorTable::Exact; }},
        {"--exr-compression=pxr24", [] { return S.OutputSettings.exrCompression == ExrCompression::Pxr24; }},
        {"--jpg-quality=42", [] { return S.OutputSettings.jpgQuality == 42; }},
        {"--jpg-chroma=high", [] { return S.OutputSettings.jpgChroma == JpgChroma::High; }},
        {"--jpg-save-as=progressive", [] { return S.OutputSettings.jpgSaveAs == JpgSaveAs::Progressive; }},
        {"--png-compression=zlib9", [] { return S.OutputSettings.pngCompression == PngCompression::Zlib9; }},
        {"--png-interlaced", [] { return S.OutputSettings.pngInterlaced == 1; }},
        {"--tga-compression=rle", [] { return S.OutputSettings.tgaCompression == TgaCompression::Rle; }},
        {"--tiff-compression=lzw", [] { return S.OutputSettings.tiffCompression == TiffCompression::Lzw; }},
        {"--tiff-color-model=cmyk", [] { return S.OutputSettings.tiffColorModel == TiffColorModel::Cmyk; }},
        {"--rotation-type=advanced",
         [] { return S.TransformSettings.imageRotationType == ImageRotationType::Advanced; }},
        {"--rotation=90",
         [] { return S.TransformSettings.doImageRotation == 1 && S.TransformSettings.imageRotation == 90; }},
        {"--rotation-back-color=FF0000", [] { return S.TransformSettings.imageRotationBackColor == "FF0000"; }},
        {"--width=320",
         [] { return S.TransformSettings.doImageResize == 1 && S.TransformSettings.imageWidth == 320; }},
        {"--width-unit=percent", [] { return S.TransformSettings.imageWidthUnit == SizeUnit::Percent; }},
        {"--height=-240",
         [] { return S.TransformSettings.doImageResize == 1 && S.TransformSettings.imageHeight == -240; }},
        {"--height-unit=percent", [] { return S.TransformSettings.imageHeightUnit == SizeUnit::Percent; }},
        {"--keep-aspect-ratio", [] { return S.TransformSettings.keepAspectRatio == 1; }},
        {"--resize-type=largeimages",
         [] { return S.TransformSettings.imageResizeType == ImageResizeType::LargeImages; }},
        {"--resize-algorithm=lanczos",
         [] { return S.TransformSettings.imageResizeAlgorithm == ImageResizeAlgorithm::Lanczos; }},
        {"--flip-horizontal", [] { return S.TransformSettings.doImageFlipHorizontal == 1; }},
        {"--flip-vertical", [] { return S.TransformSettings.doImageFlipVertical == 1; }},
        {"--brightness=-20",
         [] {
             // Brightness, contrast, gamma and invert share the one switch doImageColorCorrection,
             // and each is parsed alone, so each has to turn it on by itself. The gamma case can
             // compare with == because 2.5 is exact in binary floating point.
             return S.AdjustmentSettings.doImageColorCorrection == 1 && S.AdjustmentSettings.imageBrightness == -20;
         }},
        {"--contrast=35",
         [] { return S.AdjustmentSettings.doImageColorCorrection == 1 && S.AdjustmentSettings.imageContrast == 35; }},
        {"--gamma=2.5",
         [] { return S.AdjustmentSettings.doImageColorCorrection == 1 && S.AdjustmentSettings.imageGamma == 2.5f; }},
        {"--invert",
         [] { return S.AdjustmentSettings.doImageColorCorrection == 1 && S.AdjustmentSettings.imageInvert == 1; }},
        {"--greyscale", [] { return S.AdjustmentSettings.doImageGreyscale == 1; }},
        {"--threshold=128",
         [] { return S.AdjustmentSettings.doImageThreshold == 1 && S.AdjustmentSettings.imageThreshold == 128; }},
        {"--fr-solid-left=3", [] { return S.FrameSettings.doFrame == DoFrame::Solid && S.FrameSettings.solidLeft == 3; }},
        {"--fr-solid-right=4", [] { return S.FrameSettings.doFrame == DoFrame::Solid && S.FrameSettings.solidRight == 4; }},
        {"--fr-solid-top=5", [] { return S.FrameSettings.doFrame == DoFrame::Solid && S.FrameSettings.solidTop == 5; }},
        {"--fr-solid-bottom=6",
         [] { return S.FrameSettings.doFrame == DoFrame::Solid && S.FrameSettings.solidBottom == 6; }},
        {"--fr-solid-left-color=112233", [] { return S.FrameSettings.solidLeftColor == "112233"; }},
        {"--fr-solid-right-color=445566", [] { return S.FrameSettings.solidRightColor == "445566"; }},
        {"--fr-solid-top-color=778899", [] { return S.FrameSettings.solidTopColor == "778899"; }},
        {"--fr-solid-bottom-color=AABBCC", [] { return S.FrameSettings.solidBottomColor == "AABBCC"; }},
        {"--wm-text=Hello",
         [] { return S.WatermarkSettings.doWatermark == DoWatermark::Text && S.WatermarkSettings.text == "Hello"; }},
        {"--wm-font=Courier New", [] { return S.WatermarkSettings.font == "Courier New"; }},
        {"--wm-font-size=22", [] { return S.WatermarkSettings.fontSize == 22; }},
        {"--wm-font-leading=3", [] { return S.WatermarkSettings.fontLeading == 3; }},
        {"--wm-font-color=00FF00", [] { return S.WatermarkSettings.fontColor == "00FF00"; }},
        {"--wm-font-style=bolditalic", [] { return S.WatermarkSettings.fontStyle == FontStyle::BoldItalic; }},
        {"--wm-font-effect=underline", [] { return S.WatermarkSettings.fontEffect == FontEffect::Underline; }},
        {"--wm-text-antialiasing", [] { return S.WatermarkSettings.textAntialiasing == 1; }},
        {"--wm-text-alignment=right", [] { return S.WatermarkSettings.textAlignment == TextAlignment::Right; }},
        {"--wm-text-padding=7", [] { return S.WatermarkSettings.textPadding == 7; }},
        {"--wm-text-opacity=100", [] { return S.WatermarkSettings.textOpacity == 100; }},
        {"--wm-back-color=0000FF", [] { return S.WatermarkSettings.backColor == "0000FF"; }},
        {"--wm-back-opacity=50", [] { return S.WatermarkSettings.backOpacity == 50; }},
        {"--wm-text-boundary=frame", [] { return S.WatermarkSettings.textBoundary == WatermarkBoundary::Frame; }},
        {"--wm-text-position=topcenter",
         [] { return S.WatermarkSettings.textPosition == WatermarkPosition::TopCenter; }},
        {"--wm-text-x-offset=-4", [] { return S.WatermarkSettings.textXOffset == -4; }},
        {"--wm-text-y-offset=8", [] { return S.WatermarkSettings.textYOffset == 8; }},
        {"--wm-text-rotation=45", [] { return S.WatermarkSettings.textRotation == 45; }},
        {"--wm-text-size=fixed", [] { return S.WatermarkSettings.textSize == WatermarkSize::Fixed; }},
        {"--wm-image=logo.png",
         [] { return S.WatermarkSettings.doWatermark == DoWatermark::Image && S.WatermarkSettings.image == "logo.png"; }},
        {"--wm-image-greyscale", [] { return S.WatermarkSettings.imageGreyscale == 1; }},
        {"--wm-image-opacity=128", [] { return S.WatermarkSettings.imageOpacity == 128; }},
        {"--wm-image-boundary=frame", [] { return S.WatermarkSettings.imageBoundary == WatermarkBoundary::Frame; }},
        {"--wm-image-position=middleleft",
         [] { return S.WatermarkSettings.imagePosition == WatermarkPosition::MiddleLeft; }},
        {"--wm-image-x-offset=11", [] { return S.WatermarkSettings.imageXOffset == 11; }},
        {"--wm-image-y-offset=-12", [] { return S.WatermarkSettings.imageYOffset == -12; }},
        {"--wm-image-rotation=180", [] { return S.WatermarkSettings.imageRotation == 180; }},
        {"--wm-image-size=fixed", [] { return S.WatermarkSettings.imageSize == WatermarkSize::Fixed; }},
        {"--filename-mask=%filename%_small", [] { return S.AdvancedSettings.filenameMask == "%filename%_small"; }},
        {"--file-timestamp=original", [] { return S.AdvancedSettings.fileTimestamp == FileTimestamp::Original; }},
        {"--file-timestamp-custom=1000000", [] { return S.AdvancedSettings.customTimestamp == 1000000; }},
        // 2100-01-01: dates past 2038 keep their value.
        {"--file-timestamp-custom=4102444800", [] { return S.AdvancedSettings.customTimestamp == 4102444800; }},
        {"--no-subfolders", [] { return S.AdvancedSettings.keepSubfolders == 0; }},
    };
    return cases;
}

// Options only the command line reads.
const std::vector<OptionCase> &CommandLineOnlyCases()
{
    // These go through ParseArguments only. The frame's opacity is here because the profile knows
    // that field under another key, "--wm-solid-opacity", and ignores this spelling, so a profile
    // line made from this case would set nothing.
    static const std::vector<OptionCase> cases = {
        {"--input=a.tga", [] { return ConversionJob.commandLineRun == 1 && ConversionJob.commandLineInput == "a.tga"; }},
        {"--output=out", [] { return ConversionJob.outputFolder == "out"; }},
        {"--conversion=jpg", [] { return ConversionJob.conversionType == "jpg"; }},
        {"--debug", [] { return ConversionJob.runMode == "DEBUG"; }},
        {"--fr-solid-opacity=77", [] { return S.FrameSettings.solidOpacity == 77; }},
    };
    return cases;
}

// Capitals match the spelling of longName in the table, so "--jpg-quality=42" becomes
// "--JPG-QUALITY". A flag without "=" comes back whole, since its first section is the entire
// text.
QString OptionName(const char *argument)
{
    return QString::fromLatin1(argument).section('=', 0, 0).toUpper();
}

// The temporary folder goes when the object does, so the profile must be read while this is alive.
// The path names a file that does not exist until write has been called.
struct ProfileFile {
    QTemporaryDir folder;
    QString path() const { return folder.filePath("profile.ini"); }
    void write(const QByteArray &text) const
    {
        // A failed ASSERT returns from this function only, not from the test that called it, and
        // it needs a void function to do so. The caller runs on, so it checks ReadProfile's result
        // itself.
        ASSERT_TRUE(WriteBytes(path(), text));
    }
};

// The profile line of a case: key = its option name, value = its "=" part,
// or 0 for a flag (a flag key sets its field whatever its value).
QByteArray ProfileLine(const QString &key, const char *argument)
{
    const QString text = QString::fromLatin1(argument);
    // Takes all that follows the first "=", so a value holding a further "=" would stay whole. For
    // "--height=-240" the value is "-240", sign included.
    const QString value = text.contains('=') ? text.section('=', 1) : QStringLiteral("0");
    // The blanks around "=" and the CRLF ending are part of the check: "--wm-text = Hello" has to
    // be stored as exactly "Hello" for its predicate to hold.
    return (key + " = " + value + "\r\n").toUtf8();
}

} // namespace

TEST(OptionTableTest, EveryOptionHasACase)
{
    // Gathers the names from both lists; the loop after it goes over the table, so an option added
    // there without a case fails by name.
    std::set<QString> covered;
    for (const auto *cases : {&SharedCases(), &CommandLineOnlyCases()})
        for (const OptionCase &c : *cases)
            covered.insert(OptionName(c.argument));
    for (const OptionRow &row : OptionTable) {
        const QString name = QString::fromLatin1(row.longName);
        // These three have no case in either list and are let through by name.
        const bool special = name == "--PROFILE" || name == "--QUIET" || name == "--PAUSE";
        EXPECT_TRUE(special || covered.count(name)) << name.toStdString();
    }
}

// The table is made from the catalogue and hand-written rows: a name or
// profile key given twice would leave the later row unreachable.
TEST(OptionTableTest, EveryNameAndProfileKeyFindsItsOwnRow)
{
    for (const OptionRow &row : OptionTable) {
        // Compares addresses, not contents: with two rows of one name, the lookup can return only
        // one of them, and the other row fails here. The loop must therefore take its rows by
        // reference, as a copy would have an address of its own.
        EXPECT_EQ(FindOption(QString::fromLatin1(row.longName)), &row) << row.longName;
        // A null shortName means the option has no short form to look up.
        if (row.shortName) {
            EXPECT_EQ(FindOption(QString::fromLatin1(row.shortName)), &row) << row.shortName;
        }
        // An empty key means that the row has no profile key, so there is nothing to find.
        if (const QString key = ProfileKeyOf(row); !key.isEmpty()) {
            EXPECT_EQ(FindProfileKey(key), &row) << row.longName;
        }
    }
}

TEST(OptionTableTest, EveryOptionSetsItsFieldsFromTheCommandLine)
{
    for (const auto *cases : {&SharedCases(), &CommandLineOnlyCases()}) {
        for (const OptionCase &c : *cases) {
            // Needed before every case, not once a test: after "--brightness=-20" the colour
            // correction switch is already 1, and "--contrast=35" would pass even if it no longer
            // set the switch itself.
            FreshCommandLineState();
            const ParseOutcome outcome = ParseArguments({QString::fromLatin1(c.argument)});
            // EXPECT, not ASSERT, lets the loop go on, so one run names every option that fails.
            EXPECT_EQ(outcome.error, "") << c.argument;
            EXPECT_TRUE(c.isApplied()) << c.argument;
        }
    }
}

TEST(OptionTableTest, EveryProfileKeySetsItsFields)
{
    for (const OptionCase &c : SharedCases()) {
        FreshCommandLineState();
        ProfileFile profile;
        // The file opens with a UTF-8 byte order mark and an empty line, and the reader must still
        // find the group after them. The key is in lower case although the table's names are in
        // capitals, so "--JOBS" has to be found as "--jobs".
        profile.write("\xEF\xBB\xBF\r\n[CLI]\r\n" + ProfileLine(OptionName(c.argument).toLower(), c.argument));
        ASSERT_TRUE(ReadProfile(profile.path())) << c.argument;
        EXPECT_TRUE(c.isApplied()) << c.argument;
    }
}

TEST(OptionTableTest, ProfileSpellsFrameOpacityOtherwiseAndIgnoresCommandLineOnlyKeys)
{
    FreshCommandLineState();
    ProfileFile profile;
    // Both spellings of the frame's opacity are given with different values, the ignored one last:
    // if it were read too, 12 would replace 77. The group name is in lower case here, and
    // "--quiet" has no "=" at all; neither may make the read fail.
    profile.write("[cli]\n--wm-solid-opacity = 77\n--fr-solid-opacity = 12\n--input = a.tga\n"
                  "--output = out\n--conversion = png\n--debug = 1\n--profile = other.ini\n--quiet\n");
    ASSERT_TRUE(ReadProfile(profile.path()));
    EXPECT_EQ(Settings.FrameSettings.solidOpacity, 77);
    // From here on the fields must still hold their fresh values, although the file named each of
    // them: "--debug = 1" must not give "DEBUG", nor "--conversion = png" a conversion type.
    EXPECT_EQ(ConversionJob.commandLineRun, 0);
    EXPECT_EQ(ConversionJob.commandLineInput, "");
    EXPECT_EQ(ConversionJob.outputFolder, "");
    EXPECT_EQ(ConversionJob.conversionType, "");
    EXPECT_EQ(ConversionJob.runMode, "");
}

TEST(OptionTableTest, ProfileTextsKeepTheirQuotesButTheMaskLosesThem)
{
    FreshCommandLineState();
    ProfileFile profile;
    // The font stands in a group other than CLI, so the default "Arial" must survive. The extra
    // blanks around "bold" have to go before the keyword can match.
    profile.write("[Other]\n--wm-font = Nothing\n[CLI]\n--wm-text = \"Hi there\"\n"
                  "--filename-mask = \"%filename%_x\"\n--wm-font-style =  bold  \n--gamma = NaN\n");
    ASSERT_TRUE(ReadProfile(profile.path()));
    EXPECT_EQ(Settings.WatermarkSettings.text, "\"Hi there\"");
    EXPECT_EQ(Settings.WatermarkSettings.font, "Arial");
    EXPECT_EQ(Settings.AdvancedSettings.filenameMask, "%filename%_x");
    EXPECT_EQ(Settings.WatermarkSettings.fontStyle, FontStyle::Bold);
    // NaN is unequal to itself, so EXPECT_EQ could not check it. The reader stores the value as
    // given instead of keeping the default gamma.
    EXPECT_TRUE(std::isnan(Settings.AdjustmentSettings.imageGamma));
}

TEST(OptionTableTest, ProfileWithoutTheGroupChangesNothingAndAMissingFileFails)
{
    FreshCommandLineState();
    ProfileFile profile;
    // The key is a real one in the wrong group: the read succeeds, but the quality stays at its
    // default of 95 instead of 10.
    profile.write("[General]\n--jpg-quality = 10\n");
    EXPECT_TRUE(ReadProfile(profile.path()));
    EXPECT_EQ(Settings.OutputSettings.jpgQuality, 95);
    // The folder exists and only the file is missing, so false here means an unreadable profile,
    // as opposed to one with nothing to apply. An empty path fails the same way.
    EXPECT_FALSE(ReadProfile(profile.folder.filePath("missing.ini")));
    EXPECT_FALSE(ReadProfile(QString()));
}
