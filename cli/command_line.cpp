/*
 * Decides from the arguments whether the process ends here or goes on to open a window.
 * CommandLineEntry resets the job, loads defaults, acts on a first switch if there is one, and
 * otherwise parses the whole list. The console paths finish in EndConsole, which exits, so
 * returning to the caller means a windowed start.
 */
#include "cli/command_line.h"

#include "cli/arguments.h"
#include "cli/command_line_run.h"
#include "cli/help_output.h"
#include "cli/option_parser.h"
#include "cli/run_progress.h"
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "platform/console.h"
#include "platform/image_library.h"
#include "engine/stages/gui_module.h"
#include "resources/language.h"

#include <cstdlib>

namespace {

[[noreturn]] void EndConsole(ExitCode code)
{
    FinishLoadingImageLibrary();
    ReleaseConsole();
    std::exit(code);
}

// Runs one console output framed by the title and the release.
[[noreturn]] void ConsoleOutput(void (*print)())
{
    SetConsoleTitle(ProductTitle());
    print();
    EndConsole(ExitSuccess);
}

[[noreturn]] void ReportParseError(const ParseOutcome &outcome)
{
    SetConsoleTitle(ProductTitle());
    ConsoleError("Error: " + outcome.error);
    ConsoleError(outcome.reason);
    if (outcome.pause)
        WaitForKeyPress();
    EndConsole(ExitParseError);
}

[[noreturn]] void RunConversion(const ParseOutcome &outcome)
{
    // "-o -": standard output carries the picture and nothing else.
    if (ConversionJob.outputFolder == QLatin1String("-"))
        KeepStandardOutputForData();
    // Title and banner wait until the check above, so they cannot mix with picture data.
    SetConsoleTitle(ProductTitle());
    if (!outcome.quiet)
        PrintBanner();
    const RunOutcome run = CommandLineRun(outcome.quiet);
    if (outcome.pause) {
        ConsolePrint(QStringLiteral("Press any key to exit."));
        WaitForKeyPress();
    }
    EndConsole(run == RunOutcome::Converted ? ExitSuccess
               : run == RunOutcome::Interrupted ? ExitCode(ExitInterrupted + InterruptSignal()) : ExitFailure);
}

// The windows of the "-u" and "-t" switches live in the GUI module.
const GuiModuleTable &WindowModule()
{
    // Callers need no null check: a failed load ends the process here.
    const GuiModuleTable *gui = WindowedModule();
    if (gui == nullptr) {
        ConsoleError("Error: Cannot load the window module: " + GuiModuleError());
        EndConsole(ExitFailure);
    }
    return *gui;
}

[[noreturn]] void RunUninstall()
{
    WindowModule().RunUninstallWindow();
    EndConsole(ExitSuccess);
}

[[noreturn]] void RunScreenshot(const QStringList &arguments)
{
    ConversionJob.runMode = QStringLiteral("T");
    // The list leaves out the program name, so index 1 is the argument after the switch.
    WindowModule().RunScreenshotMode(ArgValue(arguments, 1));
    EndConsole(ExitSuccess);
}

} // namespace

void CommandLineEntry(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return;
    ResetConversionJob();
    LoadDefaultSettings(true);

    // The cases need no break, because their handlers are [[noreturn]] and cannot fall through.
    switch (FindFirstSwitch(arguments)) {
    case FirstSwitch::Uninstall:
        RunUninstall();
    case FirstSwitch::Screenshot:
        RunScreenshot(arguments);
    case FirstSwitch::Version:
        ConsoleOutput(PrintVersion);
    case FirstSwitch::Help:
        ConsoleOutput(PrintHelp);
    case FirstSwitch::None:
        break;
    }

    const ParseOutcome outcome = ParseArguments(arguments);
    // Ignored arguments are reported only when the process stays on the console; a windowed start
    // drops these lines.
    if (!outcome.error.isEmpty() || ConversionJob.commandLineRun)
        for (const QString &line : outcome.ignored)
            ConsoleError(line);
    // Errors are tested before commandLineRun, so a bad argument stops the run even when an input
    // was given.
    if (!outcome.error.isEmpty())
        ReportParseError(outcome);
    if (ConversionJob.commandLineRun)
        RunConversion(outcome);
    // No input option and no error: the windowed mode starts, and what the
    // options set must not reach it.
    ResetConversionJob();
    ConversionJob.runMode.clear();
    LoadDefaultSettings(false);
}
