/*
 * Explains a refused setting by turning its error line into a text with the option, the value and
 * the reason. RefusalReason first compares the line with the exact texts of a fixed table, then
 * tries the bit-depth pattern. The reasons that show a stored value read it from the global
 * settings, so these must still hold the refused value at the call. A line that fits neither way
 * gives an empty text.
 */
#include "cli/refusal_reasons.h"

#include "cli/input_files.h"
#include "cli/option_table.h"
#include "cli/run_checks.h"
#include "engine/stages/bit_depth.h"
#include "engine/settings/settings.h"
#include "engine/settings/settings_catalogue.h"
#include "platform/console.h"

#include <QStringList>

namespace {

// Six significant digits without trailing zeros, so whole and decimal settings can share it: 150
// gives "150" and 0.005 gives "0.005".
QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

// The range is only printed and nothing is compared with it here, so it has to change together
// with the limits of the check.
QString Outside(const char *option, double value, const char *range)
{
    return QStringLiteral("%1=%2: outside %3").arg(QLatin1String(option), Number(value), QLatin1String(range));
}

QString ZeroSize(const char *option)
{
    return QStringLiteral("%1=0: a size of 0 while resizing (--width and --height are both needed)")
        .arg(QLatin1String(option));
}

QString WatermarkImageReason()
{
    const QString &image = Settings.WatermarkSettings.image;
    // Most findings about an input file also explain a refused picture and are kept. An empty
    // answer, or one about accepted inputs, does not, so it is replaced; the test relies on the
    // opening words of InputFileProblem's text.
    QString why = InputFileProblem(image);
    if (why.isEmpty() || why.startsWith(QLatin1String("not an accepted input")))
        why = QStringLiteral("not a picture that can be read (PNG or JPEG)");
    return "--wm-image=" + PrintablePath(image) + ": " + why;
}

// The reason is a function, so the settings are read when the line is matched and not when the
// table is set up.
struct RefusalRow {
    const char *errorLine;
    QString (*why)();
};

const RefusalRow kRefusals[] = {
    {"Error: Invalid jpg-quality value",
     [] { return Outside("--jpg-quality", Settings.OutputSettings.jpgQuality, "1..100"); }},
    {"Error: Invalid width value", [] { return ZeroSize("--width"); }},
    {"Error: Invalid height value", [] { return ZeroSize("--height"); }},
    {"Error: Invalid brightness value",
     [] { return Outside("--brightness", Settings.AdjustmentSettings.imageBrightness, "-100..100"); }},
    {"Error: Invalid contrast value",
     [] { return Outside("--contrast", Settings.AdjustmentSettings.imageContrast, "-100..100"); }},
    {"Error: Invalid gamma value",
     [] { return Outside("--gamma", Settings.AdjustmentSettings.imageGamma, "0.01..9.99"); }},
    {"Error: Invalid watermark font",
     [] {
         return "--wm-font=" + PrintablePath(Settings.WatermarkSettings.font) +
                QStringLiteral(": no installed font of that family can be opened");
     }},
    {"Error: Invalid watermark image", WatermarkImageReason},
    {"Error: Invalid jobs value", [] { return QStringLiteral("--jobs: not a whole number from 1 to 2147483647"); }},
    {"Error: Invalid file-timestamp-custom value",
     [] {
         return QStringLiteral("--file-timestamp-custom=%1: outside the times a file can be given")
             .arg(Settings.AdvancedSettings.customTimestamp);
     }},
};

// "Error: Invalid <ext>-bpp value": the format's bit depth and those it is written in.
QString BitDepthReason(const QString &errorLine)
{
    static const QString prefix = QStringLiteral("Error: Invalid "), suffix = QStringLiteral("-bpp value");
    if (!errorLine.startsWith(prefix) || !errorLine.endsWith(suffix))
        return {};
    // What lies between the two ends is the extension: "Error: Invalid png-bpp value" has 28
    // characters, and without the 15 of the prefix and the 10 of the suffix "png" is left.
    const QString extension = errorLine.mid(prefix.size(), errorLine.size() - prefix.size() - suffix.size());
    const SettingRow *setting = BitDepthSetting(extension);
    if (!setting)
        return {};
    QStringList depths{QStringLiteral("0 (automatic)")};
    for (const int depth : AllowedDepths(extension))
        depths << QString::number(depth);
    return QStringLiteral("--%1-bpp=%2: not one of %3")
        .arg(extension)
        .arg(ReadIntegerSetting(*setting))
        .arg(depths.join(QStringLiteral(", ")));
}

} // namespace

QString RefusalReason(const QString &errorLine)
{
    for (const RefusalRow &row : kRefusals)
        if (errorLine == QLatin1String(row.errorLine))
            return row.why();
    return BitDepthReason(errorLine);
}
