#include "cli/command_line_run.h"

#include "cli/input_files.h"
#include "cli/option_table.h"
#include "cli/refusal_reasons.h"
#include "cli/refused_file.h"
#include "cli/run_checks.h"
#include "cli/run_progress.h"
#include "engine/output/output_format_choice.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/records/input_file_list.h"
#include "engine/run/input_queue.h"
#include "engine/run/run_checks.h"
#include "engine/output/protected_files.h"
#include "engine/run/worker.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/image_library.h"
#include "engine/stages/gui_module.h"
#include "platform/paths.h"
#include "platform/standard_streams.h"
#include "resources/configuration.h"
#include "resources/language.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <QFileInfo>

namespace {

// The first input as the command line names it, once taken.
struct NamedInput {
    QString path;                // standard input's path for "-i -"
    bool standardInput = false;  // "-i -"
};

// A status line from the language table; a quiet run looks nothing up.
void Status(bool quiet, const char *group, const char *key, const QString &value1 = {},
            const QString &value2 = {})
{
    if (!quiet)
        ConsolePrint(FillPlaceholders(Translate(group, key), value1, value2));
}

// An error line, and the line that names the value and why (alone when
// there is no error line).
bool Fail(const QString &errorLine, const QString &why = {})
{
    if (!errorLine.isEmpty())
        ConsoleError(errorLine);
    if (!why.isEmpty())
        ConsoleError(ProductShortName + QStringLiteral(": ") + why);
    return false;
}

QString StreamError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The path up to and including its last "/"; empty without one.
QString FolderPart(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Several inputs, or a list: each file is checked, and without an output
// option each output goes beside its own input.
bool ManyFiles(const NamedInput &input)
{
    return RunSwitches.inputs.size() > 1 || IsListFile(input.path) || StatusOf(input.path).isFolder;
}

// "-o -": the one output goes to standard output, which then carries nothing
// else; it is written first in the temporary folder, unnamed where the
// system allows it.
bool TakeStandardOutput(const NamedInput &input, bool debug)
{
    if (debug)
        ConsolePrint(QStringLiteral("Output: -"));
    if (ManyFiles(input))
        return Fail(QStringLiteral("Error: Invalid output folder"),
                    QStringLiteral("-o -: standard output takes one file, and more are named"));
    if (StandardOutputIsTerminal())
        return Fail(QStringLiteral("Error: Invalid output folder"),
                    QStringLiteral("-o -: standard output is a terminal"));
    ConversionJob.standardOutput = 1;
    ConversionJob.outputFolder = WithTrailingSlash(QDir::tempPath());
    return true;
}

// "-i -": standard input is the one input, read as a file.
bool TakeStandardInput(NamedInput &input)
{
    const QString invalid = QStringLiteral("Error: Invalid input file");
    if (RunSwitches.inputs.size() > 1)
        return Fail(invalid, QStringLiteral("-i -: standard input is read only as the one input"));
    if (StandardInputIsTerminal())
        return Fail(invalid, QStringLiteral("-i -: standard input is a terminal"));
    if (!StandardInputAsFile())
        return Fail(invalid, "-i -: standard input cannot be read: " + StreamError());
    input = {kStandardInputPath, true};
    if (!IsNonEmptyFile(input.path))
        return Fail(invalid, QStringLiteral("-i -: standard input is empty"));
    return true;
}

// The output folder from the option, or the input's own folder. A relative
// folder, ".." in it included, is relative to the working folder, as for
// every tool of the system; the kernel resolves it, so a link on the way is
// followed as the shell's own commands follow it.
bool ResolveOutputFolder(const NamedInput &input, bool debug)
{
    QString &folder = ConversionJob.outputFolder;
    if (folder == QLatin1String("-"))
        return TakeStandardOutput(input, debug);
    if (folder.isEmpty() && ManyFiles(input)) {
        // Shown as for one file; the run leaves it empty, so that each output
        // goes beside its own input.
        if (debug)
            ConsolePrint("Output: " + PrintablePath(QFileInfo(input.path).absolutePath() + '/'));
        return true;
    }
    if (folder.isEmpty() && input.standardInput) {
        // Standard input has no folder: the output goes into the working folder.
        folder = WithTrailingSlash(QDir::currentPath());
    } else if (folder.isEmpty()) {
        folder = FolderPart(input.path);
        if (!folder.startsWith(QLatin1Char('/')))
            folder = WithTrailingSlash(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
    }
    if (debug)
        ConsolePrint("Output: " + PrintablePath(folder));
    if (!folder.startsWith(QLatin1Char('/')))
        folder = QDir::current().absoluteFilePath(folder);
    folder = WithTrailingSlash(folder);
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

// The first input as named: a folder, or a name with an extension that,
// alone, is a file that holds something.
bool TakeNamedInput(NamedInput &input)
{
    const QString invalid = QStringLiteral("Error: Invalid input file");
    const QString named = ConversionJob.commandLineInput;
    ConversionJob.commandLineInput.clear();
    // A folder is an input too: every Targa file below it.
    const bool folderInput = StatusOf(named).isFolder;
    if (!folderInput && FileExtension(named).isEmpty())
        return Fail(invalid, "input file " + PrintablePath(named) + QStringLiteral(": the name has no extension"));
    input = {named, false};
    // With several inputs each one is checked when it is queued.
    if (RunSwitches.inputs.size() <= 1 && !folderInput && !IsNonEmptyFile(named))
        return Fail(invalid, "input file " + PrintablePath(named) + ": " + InputFileProblem(named));
    return true;
}

bool ValidateAndPrepare(NamedInput &input, bool debug)
{
    if (debug)
        ConsolePrint("Input: " + PrintablePath(ConversionJob.commandLineInput));
    if (ConversionJob.commandLineInput == QLatin1String("-")) {
        ConversionJob.commandLineInput.clear();
        if (!TakeStandardInput(input))
            return false;
    } else if (!TakeNamedInput(input)) {
        return false;
    }
    if (!ResolveOutputFolder(input, debug))
        return false;

    if (ConversionJob.inputFormat.isEmpty() && !InputExtensions.isEmpty())
        ConversionJob.inputFormat = InputExtensions.first();
    if (ConversionJob.conversionType.isEmpty() && !OutputExtensions.isEmpty())
        ConversionJob.conversionType = OutputExtensions.first();

    RunCheckRequest request;
    // Standard output's temporary folder is the system's, not a choice to check.
    if (!ConversionJob.standardOutput)
        request.outputFolder = ConversionJob.outputFolder;
    request.conversionType = ConversionJob.conversionType;
    request.skipExisting = ConversionJob.skipExisting;
    if (RunSwitches.jobsGiven)
        request.jobs = RunSwitches.jobs;
    request.probes = ModuleProbes();
    const RunRefusal refusal = CheckRun(request).refusal;
    if (debug)
        EchoRunSettings(ConversionJob.inputFormat, ConversionJob.conversionType, refusal.check, ConsolePrint);
    if (refusal) {
        FreeWatermarkFontIfLoaded();
        return Fail(refusal.text, refusal.why.isEmpty() ? RefusalReason(refusal.text) : refusal.why);
    }
    PrepareOutputFormat(ConversionJob.conversionType, Settings, ConversionJob);
    return true;
}

// Queues the inputs; the number of files queued. skipped counts the inputs
// that were named but cannot be converted.
int QueueInput(const NamedInput &input, int &skipped, RunInputs &inputs)
{
    skipped = 0;
    if (ManyFiles(input) && !input.standardInput)
        return QueueInputs(RunSwitches.inputs, skipped, inputs);
    InputFileMap one;
    if (input.standardInput) {
        one[kStandardInputPath] = InputFileEntry{1, QString()};
    } else if (!QueueOnlyInput(one, input.path)) {
        PrintRefusedFile(input.path, FileFault::NotInputExtension);
        return 0;
    }
    inputs = InputsOfFileList(one);
    return 1;
}

// More than a few workers per processor only add memory.
int WorkerCount()
{
    const int online = OnlineProcessors();
    return RunSwitches.jobsGiven ? std::min(RunSwitches.jobs, 4 * online) : online;
}

void ReportRefusedFileLine(const QString &path, FileFault fault)
{
    RunProgressLine([&] { PrintRefusedFile(path, fault); });
}

void PrintDebugLine(const QString &line)
{
    RunProgressLine([&] { ConsolePrint(line); });
}

RunResult RunWorker(int count, RunInputs &&inputs, bool quiet)
{
    const GuiModuleTable *gui = DrawingStageOn() ? GuiModule() : nullptr;
    if (gui)
        gui->EnsureGuiApplication();
    // The run reads only its request: the parsed settings and job, copied.
    RunRequest request;
    request.settings = Settings;
    request.job = ConversionJob;
    request.inputs = std::move(inputs);
    request.workers = WorkerCount();
    request.protectedPaths = RunSwitches.protectedPaths;
    request.consoleLine = PrintDebugLine;
    request.refusedFile = ReportRefusedFileLine;
    // One file leaves nothing to watch or stop between files: it converts on
    // this thread, without a worker to start and wake this one.
    const ConversionRunHandle run =
        count == 1 ? StartConversionRunHere(std::move(request)) : StartConversionRun(std::move(request), true);
    RunResult result;
    if (run) {
        // An interrupt before the start stops the run before its first file.
        if (Interrupted())
            StopConversionRun(*run);
        if (ConversionRunOnCaller(*run)) {
            const ConversionRunResult ended = WaitForConversionRun(*run);
            result = RunResult{ended.convertedCount, ended.skipped, false};
        } else {
            result = WatchConversionRun(*run, !quiet);
        }
    }
    result.interrupted = Interrupted();
    ReleaseInterrupts();
    return result;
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

RunOutcome CommandLineRun(bool quiet)
{
    const bool debug = ConversionJob.runMode == QLatin1String("DEBUG");
    Status(quiet, "General", "Preparing");
    // The first picture needs the image library: its load runs beside the
    // checks (a watermark's font among them), the queueing of the inputs and
    // the start of the workers. A run that draws opens the drawing module
    // first: one library opens at a time, and the GUI application and the
    // font the checks then make go on beside the image library's load.
    if (DrawingStageOn())
        GuiModule();
    StartLoadingImageLibrary();
    NamedInput input;
    if (!ValidateAndPrepare(input, debug))
        return RunOutcome::Failed;

    Status(quiet, "General", "Importing");
    int skipped = 0;
    RunInputs inputs;
    const int count = QueueInput(input, skipped, inputs);
    Status(quiet, "Msg", "Import complete", QString::number(count));
    if (count == 0) {
        FreeWatermarkFontIfLoaded();
        ConsolePrint(Translate("Msg", "Conversion is not complete"));
        ConsolePrint(Translate("Msg", "Empty input files"));
        return RunOutcome::Failed;
    }

    RunSwitches.protectedPaths.push_back({ConfigurationFilePath(), FileFault::OutputIsSettingsFile});
    CatchInterrupts();
    const bool dryRun = ConversionJob.dryRun;
    if (!dryRun)
        Status(quiet, "General", "Converting");
    const RunResult result = RunWorker(count, std::move(inputs), quiet);
    const int32_t converted = result.converted;
    const int32_t leftAsTheyWere = result.skipped;
    // A run an interrupt stopped is not complete, whatever it converted first.
    const bool complete = converted > 0 && !result.interrupted;
    if (dryRun) {
        if (!quiet)
            ConsolePrint(QStringLiteral("Dry run: %1 of %2 files would be converted, %3 of them left as they are; "
                                        "nothing was written")
                             .arg(converted)
                             .arg(count)
                             .arg(leftAsTheyWere));
    } else if (complete) {
        Status(quiet, "Msg", "Conversion complete");
        Status(quiet, "Msg", "Files converted", QString::number(converted), QString::number(count));
        if (leftAsTheyWere > 0 && !quiet)
            ConsolePrint(QStringLiteral("Files left as they were (their output was there): %1").arg(leftAsTheyWere));
    } else {
        ConsolePrint(Translate("Msg", "Conversion is not complete"));
        if (converted > 0)
            Status(quiet, "Msg", "Files converted", QString::number(converted), QString::number(count));
    }
    FreeWatermarkFontIfLoaded();
    if (result.interrupted)
        return RunOutcome::Interrupted;
    return converted == count && skipped == 0 ? RunOutcome::Converted : RunOutcome::Failed;
}
