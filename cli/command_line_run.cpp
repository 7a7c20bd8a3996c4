#include "cli/command_line_run.h"

#include "cli/refused_file.h"
#include "cli/run_checks.h"
#include "engine/console_sink.h"
#include "engine/formats.h"
#include "engine/input_queue.h"
#include "engine/worker.h"
#include "gui/gui_module.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "resources/language.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool quietRun = false;

void Status(const QString &line)
{
    if (!quietRun)
        ConsolePrint(line);
}

bool Fail(const QString &errorLine)
{
    ConsoleError(errorLine);
    return false;
}

// The text after the last dot of the file name; none when the dot opens the
// name or a blank or separator follows it.
QString FileExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || (dot > 0 && path[dot - 1] == QLatin1Char('/')))
        return {};
    const QString extension = path.mid(dot + 1);
    if (extension.contains(QLatin1Char(' ')) || extension.contains(QLatin1Char('/')))
        return {};
    return extension;
}

// The path up to and including its last "/"; empty without one.
QString FolderPart(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The output folder from the option, or the input's own folder; relative
// folders given on the command line lie below the program's folder.
bool ResolveOutputFolder(bool debug)
{
    QString &folder = ConversionJob.outputFolder;
    if (folder.isEmpty()) {
        // The input's own folder. A relative input (a bare name included) is
        // relative to the working folder, and so is its folder: the output lands
        // beside the input, never in the program's folder.
        folder = FolderPart(ConversionJob.inputPath);
        if (!folder.startsWith(QLatin1Char('/')))
            folder = WithTrailingSlash(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
    }
    if (debug)
        ConsolePrint("Output: " + folder);
    if (folder.startsWith(QLatin1String("..")))
        return Fail(QStringLiteral("Error: Incorrect output folder"));
    if (!folder.startsWith(QLatin1Char('/'))) {
        if (folder.startsWith(QLatin1String("./")))
            folder.remove(0, 2);
        folder.prepend(ConversionJob.programFolder);
    }
    folder = WithTrailingSlash(folder);
    if (!QFileInfo(folder).isDir())
        return Fail(QStringLiteral("Error: Invalid output folder"));
    return true;
}

// The module's FreeWatermarkFont; a run that never loaded the module has no font.
void FreeWatermarkFontIfLoaded()
{
    if (const GuiModuleTable *gui = LoadedGuiModule())
        gui->FreeWatermarkFont();
}

bool DrawingStageOn()
{
    return Settings.FrameSettings.doFrame != DoFrame::None ||
           Settings.WatermarkSettings.doWatermark != DoWatermark::None;
}

bool ValidateAndPrepare(bool debug)
{
    if (debug)
        ConsolePrint("Input: " + ConversionJob.commandLineInput);
    if (FileExtension(ConversionJob.commandLineInput).isEmpty()) {
        ConversionJob.commandLineInput.clear();
        return Fail(QStringLiteral("Error: Invalid input file"));
    }
    ConversionJob.inputPath = ConversionJob.commandLineInput;
    ConversionJob.commandLineInput.clear();
    if (!IsNonEmptyFile(ConversionJob.inputPath))
        return Fail(QStringLiteral("Error: Invalid input file"));
    if (!ResolveOutputFolder(debug))
        return false;

    if (ConversionJob.inputFormat.isEmpty() && !InputExtensions.isEmpty())
        ConversionJob.inputFormat = InputExtensions.first();
    if (ConversionJob.conversionType.isEmpty() && !OutputExtensions.isEmpty())
        ConversionJob.conversionType = OutputExtensions.first();
    if (debug)
        ConsolePrint("Conversion: " + ConversionJob.conversionType);
    if (!OutputExtensions.contains(ConversionJob.conversionType, Qt::CaseSensitive))
        return Fail(QStringLiteral("Error: Invalid conversion type"));

    if (debug)
        EchoInputFormat(ConversionJob.inputFormat, ConsolePrint);
    QString error = CheckOutputFormat(ConversionJob.conversionType, debug, ConsolePrint);
    if (error.isEmpty())
        error = CheckSettings(debug, ConsolePrint);
    if (!error.isEmpty()) {
        FreeWatermarkFontIfLoaded();
        return Fail(error);
    }
    PrepareOutputFormat(ConversionJob.conversionType);
    return true;
}

// Queues the input unless it names a list file; the number of files queued.
int QueueInput()
{
    const QString extension = FileExtension(ConversionJob.inputPath).toLower();
    if (extension == QLatin1String("txt") || extension == QLatin1String("lst"))
        return 0;
    if (AddInputFile(ConversionJob.inputPath))
        return 1;
    PrintRefusedFile(ConversionJob.inputPath, FileFault::NotInputExtension);
    return 0;
}

int32_t RunWorker()
{
    const GuiModuleTable *gui = DrawingStageOn() ? GuiModule() : nullptr;
    if (gui)
        gui->EnsureGuiApplication();
    if (!StartConversionRun())
        return 0;
    return WaitForConversionRun();
}

} // namespace

void PrintBanner()
{
    QString notice = DefaultWatermarkText;
    notice.replace(QChar(0x00A9), QLatin1String("(c)"));
    ConsolePrint(ProductTitle());
    ConsolePrint(notice);
    ConsolePrint(QStringLiteral(MORVALE_WEB_SITE));
    ConsolePrint(QStringLiteral(" "));
}

bool CommandLineRun(bool quiet)
{
    quietRun = quiet;
    const bool debug = ConversionJob.runMode == QLatin1String("DEBUG");
    SetConsoleSink(ConsolePrint);
    SetRefusedFileSink(PrintRefusedFile);
    Status(Translate("General", "Preparing"));
    if (!ValidateAndPrepare(debug))
        return false;

    Status(Translate("General", "Importing"));
    const int count = QueueInput();
    Status(FillPlaceholders(Translate("Msg", "Import complete"), QString::number(count)));
    if (count == 0) {
        FreeWatermarkFontIfLoaded();
        ConsolePrint(Translate("Msg", "Conversion is not complete"));
        ConsolePrint(Translate("Msg", "Empty input files"));
        return false;
    }

    Status(Translate("General", "Converting"));
    const int32_t converted = RunWorker();
    const bool complete = converted > 0;
    if (complete) {
        Status(Translate("Msg", "Conversion complete"));
        Status(FillPlaceholders(Translate("Msg", "Files converted"), QString::number(converted),
                                QString::number(count)));
    } else {
        ConsolePrint(Translate("Msg", "Conversion is not complete"));
    }
    FreeWatermarkFontIfLoaded();
    return complete;
}
