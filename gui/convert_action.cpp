#include "gui/convert_action.h"

#include "engine/output/output_format_choice.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/records/input_file_list.h"
#include "engine/qtgui/watermark_font.h"
#include "engine/settings/settings.h"
#include "gui/dialogs.h"
#include "gui/input_list.h"
#include "gui/main_window_controls.h"
#include "gui/progress_dialog.h"
#include "platform/paths.h"
#include "platform/qtgui/drawing.h"
#include "resources/language.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

namespace {

QString Message(const char *key)
{
    return Translate(QStringLiteral("Msg"), QLatin1String(key));
}

// The status bar says the conversion stopped, then the warning.
bool RefuseWithStatus(const QString &text)
{
    SetStatusText(Message("Conversion is not complete"));
    ShowWarning(text);
    return false;
}

bool Refuse(const QString &text)
{
    ShowWarning(text);
    return false;
}

// The file system's size: -1 missing, -2 a folder, else the byte count.
qint64 FileSize(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return -1;
    return info.isDir() ? -2 : info.size();
}

// The checks in their order; the first that fails refuses the conversion.
bool ChecksPass()
{
    if (InputFileList.empty())
        return RefuseWithStatus(Message("Empty input files"));
    QString &folder = ConversionJob.outputFolder;
    if (folder.isEmpty())
        return RefuseWithStatus(Message("Empty output folder"));
    folder = WithTrailingSlash(folder);
    if (!QFileInfo(folder).isDir())
        return RefuseWithStatus(FillPlaceholders(Message("Invalid output folder"), folder));
    const TransformSettings &transform = Settings.TransformSettings;
    if (transform.doImageResize) {
        if (transform.imageWidth == 0)
            return RefuseWithStatus(Message("Invalid width"));
        if (transform.imageHeight == 0)
            return RefuseWithStatus(Message("Invalid height"));
    }
    const WatermarkSettings &watermark = Settings.WatermarkSettings;
    if (watermark.doWatermark == DoWatermark::Text && !LoadWatermarkFont(watermark))
        return Refuse(FillPlaceholders(Message("Invalid watermark font"), watermark.font));
    if (watermark.doWatermark == DoWatermark::Image) {
        if (watermark.image.isEmpty())
            return Refuse(Message("Empty watermark image"));
        // Loaded with the stage's own loader: a file that only has bytes is not enough.
        if (FileSize(watermark.image) <= 0 || !CanLoadPicture(watermark.image))
            return Refuse(FillPlaceholders(Message("Invalid watermark image"), watermark.image));
    }
    return true;
}

} // namespace

void ConvertAction()
{
    // One run at a time: a second one would share the first one's font and job.
    if (ConversionRunOpen())
        return;
    // The input as typed: a path that is not a file still goes to the worker,
    // which then counts it as not converted.
    ConversionJob.inputPath = MainWindow.inputField->text().trimmed();
    InputFileList.clear();
    const QString &path = ConversionJob.inputPath;
    if (!path.isEmpty() && FileSize(path) != 0 && IsAcceptedInputFile(path))
        InputFileList[path] = InputFileEntry{1, QString()};

    ConversionJob.outputFolder = MainWindow.outputFolderList->currentText().trimmed();
    const int format = MainWindow.outputFormatList->currentData().toInt();
    ConversionJob.conversionType = OutputExtensions.value(format, OutputExtensions.value(0));

    SetStatusText(Translate(QStringLiteral("General"), QStringLiteral("Preparing")));
    if (!ChecksPass())
        return;

    PrepareOutputFormat(ConversionJob.conversionType);
    AddRecentOutputFolder(ConversionJob.outputFolder);
    RefreshRecentFolderList();
    SetStatusText(Translate(QStringLiteral("General"), QStringLiteral("Converting")));
    ProgressDialog();
    if (Settings.WatermarkSettings.doWatermark == DoWatermark::Text && WatermarkFont())
        FreeWatermarkFont();
}
