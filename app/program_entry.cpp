#include "app/program_entry.h"

#include "cli/command_line.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/preview/preview_worker.h"
#include "engine/settings/settings.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "engine/stages/gui_module.h"
#include "platform/instance_handover.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/quit_signals.h"
#include "resources/configuration.h"
#include "resources/language.h"

#include <FreeImage.h>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

int lockHandle = 0;

QStringList ProgramArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << PathFromBytes(QByteArray(argv[i]));
    return arguments;
}

void ShutdownPlatform()
{
    FreeImage_DeInitialise();
}

[[noreturn]] void EndProcess(int exitCode)
{
    ReleaseSingleInstanceLock(lockHandle);
    lockHandle = 0;
    if (PreviewRenderUnderWay()) {
        // A preview render inside a long step is abandoned with the process
        // rather than waited for; the libraries it uses are not shut down
        // under it. Everything of the run has been saved by now.
        ReleaseConsole();
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    ShutdownPlatform();
    ReleaseConsole();
    std::exit(exitCode);
}

// What a file manager passes: exactly one argument, naming an existing,
// non-empty file with an accepted input extension. Its absolute path, or "".
QString OpenWithFile(const QStringList &arguments)
{
    if (arguments.size() != 1)
        return {};
    const QFileInfo file(arguments.first());
    if (!file.isFile() || file.size() == 0)
        return {};
    // The reset derives the accepted extensions from the format tables.
    ResetConversionJob();
    if (!IsAcceptedInputFile(file.fileName()))
        return {};
    return file.absoluteFilePath();
}

// The guard of the window: one window per user. A second copy started with a
// file to open hands the file to the running window and ends well; with
// other arguments it says why and fails; a second windowed copy ends
// silently. Console runs never take it, so any number of them run side by
// side, beside a window too.
void TakeSingleInstanceLock(const QString &title, const QStringList &arguments, const QString &startFile)
{
    lockHandle = AcquireSingleInstanceLock(title);
    if (lockHandle != 0)
        return;
    if (!startFile.isEmpty() && HandOverFile(title, startFile))
        std::exit(0);
    if (!arguments.isEmpty())
        ConsoleError("Error: Another copy of " + title + " is running.");
    std::exit(arguments.isEmpty() ? 0 : 1);
}

} // namespace

void ProgramEntry(int argc, char **argv)
{
    const QStringList arguments = ProgramArguments(argc, argv);

    // A run without arguments, or with one file to open, is windowed: a
    // termination request from then on closes the window the way the user
    // would, so the settings are saved. Such a start takes the window's lock,
    // named after the product title, before anything else.
    const QString startFile = OpenWithFile(arguments);
    if (arguments.isEmpty() || !startFile.isEmpty()) {
        CatchQuitSignals();
        TakeSingleInstanceLock(ProductTitle(), arguments, startFile);
    }

    // The image codecs, registered as the image library loads with the first
    // picture (platform/image_library.cpp).
    FreeImage_Initialise(FALSE);

    // The command line ends the process itself unless the window is to start;
    // arguments that ask for no console run open the window, under its lock.
    CommandLineEntry(arguments);
    if (lockHandle == 0)
        TakeSingleInstanceLock(ProductTitle(), arguments, startFile);
    CatchQuitSignals();

    // The windows live in the GUI module. Its application object opens the
    // desktop's display before the configuration is read, so the default
    // window position comes from the real screen; without a display it ends
    // the process with an error line.
    const GuiModuleTable *gui = WindowedModule();
    if (gui == nullptr) {
        ConsoleError("Error: Cannot load the window module: " + GuiModuleError());
        EndProcess(1);
    }
    gui->StartWindowedApplication();

    // The configuration path (creates the two per-user folders), once the
    // display is open: a start that cannot show a window leaves no folder.
    configFilePath = ConfigurationFolder(BrandWord, ProductShortName) + QStringLiteral("config.ini");

    // Settings from config.ini; defaults when there is none.
    LoadConfiguration(configFilePath);

    // The texts of the windows and their messages.
    BuildLanguageTable();

    // Compiled-in pictures, the theme catalogue, then the chosen theme over them.
    gui->LoadBuiltinImages();
    gui->ScanThemes();
    gui->LoadThemeImages(true, true, true);

    // The main window and the event loop until the user quits; the loop
    // stores the window placement and applies the recent-folder history
    // policy as it ends.
    gui->SetStartFile(startFile);
    gui->RunWindowedMode();

    // Shutdown: the configuration is saved (a failure is silent), then the lock
    // is released and the platform shut down.
    SaveConfiguration(configFilePath);
    EndProcess(0);
}
