#include "gui/convert_action.h"

#include "engine/output/output_format_choice.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/run/run_checks.h"
#include "engine/run/run_inputs.h"
#include "engine/qtgui/watermark_font.h"
#include "engine/settings/settings.h"
#include "gui/dialogs.h"
#include "gui/input_list.h"
#include "gui/main_window_controls.h"
#include "gui/progress_dialog.h"
#include "gui/window_job.h"
#include "platform/qtgui/drawing.h"
#include "resources/configuration.h"
#include "resources/language.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QString Message(const char *key)
{
    return Translate(QStringLiteral("Msg"), QLatin1String(key));
}

// The checks in their order; the first that fails refuses the conversion,
// some of them with the status bar saying the conversion stopped.
bool ChecksPass()
{
    RunCheckRequest request;
    request.door = RunDoor::ConvertAction;
    request.inputs = InputFileList.size();
    request.outputFolder = ConversionJob.outputFolder;
    request.probes.openFont = LoadWatermarkFont;
    request.probes.canLoadPicture = CanLoadPicture;
    const RunCheckResult checked = CheckRun(request);
    ConversionJob.outputFolder = checked.outputFolder;
    const RunRefusal &refusal = checked.refusal;
    if (!refusal)
        return true;
    if (refusal.withStatus)
        SetStatusText(Message("Conversion is not complete"));
    ShowWarning(FillPlaceholders(Translate(QStringLiteral("Msg"), refusal.text), refusal.named));
    return false;
}

} // namespace

void ConvertAction()
{
    // One run at a time: a second one would share the first one's font and job.
    if (ConversionRunOpen())
        return;
    // The input as typed: a path that is not a file still goes to the worker,
    // which then counts it as not converted.
    WindowJob.inputPath = MainWindow.inputField->text().trimmed();
    InputFileList.clear();
    if (TakenAsInput(WindowJob.inputPath))
        InputFileList[WindowJob.inputPath] = InputFileEntry{1, QString()};

    ConversionJob.outputFolder = MainWindow.outputFolderList->currentText().trimmed();
    const int format = MainWindow.outputFormatList->currentData().toInt();
    ConversionJob.conversionType = OutputExtensions.value(format, OutputExtensions.value(0));

    SetStatusText(Translate(QStringLiteral("General"), QStringLiteral("Preparing")));
    if (!ChecksPass())
        return;

    PrepareOutputFormat(ConversionJob.conversionType, Settings, ConversionJob);
    AddRecentOutputFolder(ConversionJob.outputFolder);
    RefreshRecentFolderList();
    SetStatusText(Translate(QStringLiteral("General"), QStringLiteral("Converting")));
    // The run gets its own copy of everything it reads.
    RunRequest request;
    request.settings = Settings;
    request.job = ConversionJob;
    request.inputs = InputsOfFileList(InputFileList);
    request.protectedPaths.push_back({configFilePath, FileFault::OutputIsSettingsFile});
    ProgressDialog(std::move(request));
    if (Settings.WatermarkSettings.doWatermark == DoWatermark::Text && WatermarkFont())
        FreeWatermarkFont();
}
