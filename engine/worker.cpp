/*
 * Runs a batch of conversions on one background thread while the starting thread watches, holds,
 * stops and finally joins it. StartConversionRun resets the shared progress and launches
 * ConvertWorker, which asks BeginEntry before each file whether to go on. Hold, resume and stop
 * change flags under progressMutex; the last two also wake a waiting BeginEntry. A joinable
 * workerThread marks a run as open, so WaitForConversionRun must join it before another can start.
 */
#include "engine/worker.h"

#include "engine/console_sink.h"
#include "engine/file_faults.h"
#include "engine/formats.h"
#include "engine/input_file_list.h"
#include "engine/pipeline.h"
#include "engine/settings.h"
#include "gui/gui_module.h"

#include <condition_variable>
#include <thread>

ProgressStateRecord ProgressState;
std::mutex progressMutex;

namespace {

std::thread workerThread;
std::atomic<bool> workerFinished{false};
bool startLoadedFont = false;

// Guarded by progressMutex, like ProgressState.
bool held = false;
std::condition_variable holdLifted;

// Waits out a hold, then takes the next entry if running is still set.
// A stopped run is never held.
bool BeginEntry(int32_t index, const QString &path, const InputFileEntry &entry)
{
    std::unique_lock lock(progressMutex);
    // The wait releases progressMutex while it sleeps, so resume and stop can get in to change the
    // flags; both are tested again after each wake-up.
    holdLifted.wait(lock, [] { return !held || !ProgressState.running; });
    if (!ProgressState.running)
        return false;
    ConversionJob.inputPath = path;
    ConversionJob.relativeFolder = entry.relativeFolder;
    ProgressState.currentIndex = index;
    ProgressState.currentFile = path;
    return true;
}

void RunWorkerThread()
{
    ConvertWorker();
    workerFinished = true;
}

} // namespace

int ConvertWorker()
{
    const bool debug =
        ConversionJob.commandLineRun && ConversionJob.runMode == QLatin1String("DEBUG");
    int32_t index = 0;
    int32_t converted = 0;
    for (const auto &[path, entry] : InputFileList) {
        if (!BeginEntry(index + 1, path, entry))
            break;
        ++index;
        if (debug)
            ConsoleLine(QStringLiteral("Processing: ") + path);
        const bool ok = ConvertOneFile();
        if (debug) {
            ConsoleLine(QStringLiteral("Saving As: ") + ConversionJob.outputPath);
            ConsoleLine(ok ? QStringLiteral("OK") : QStringLiteral("Not OK"));
        }
        if (!ok) {
            // A refused file skips the steps below: of three files with the second refused,
            // currentIndex reaches 3 but convertedCount ends at 2.
            ReportRefusedFile(path, TakeFileFault());
            continue;
        }
        ConversionJob.randomNumber = NewRandomNumber();
        ConversionJob.fileCounter += 1;
        converted += 1;
        ApplyFileTimestamp(ConversionJob.inputPath, ConversionJob.outputPath);
    }
    std::lock_guard lock(progressMutex);
    ProgressState.convertedCount = converted;
    return 0;
}

bool StartConversionRun()
{
    if (workerThread.joinable())
        return false;
    startLoadedFont = false;
    if (Settings.WatermarkSettings.doWatermark == DoWatermark::Text) {
        const GuiModuleTable *loaded = LoadedGuiModule();
        if (loaded == nullptr || loaded->WatermarkFont() == nullptr) {
            const GuiModuleTable *gui = GuiModule();
            startLoadedFont = gui && gui->LoadWatermarkFont();
        }
    }
    {
        // Reset before the thread exists: a hold left over from an earlier run would stop the new
        // worker at its first entry.
        std::lock_guard lock(progressMutex);
        ProgressState.currentIndex = 0;
        ProgressState.currentFile.clear();
        ProgressState.convertedCount = 0;
        ProgressState.running = true;
        held = false;
    }
    // Cleared before the launch, or the flag of a worker that ends at once could be overwritten.
    workerFinished = false;
    workerThread = std::thread(RunWorkerThread);
    return true;
}

ProgressSnapshot ReadProgress()
{
    std::lock_guard lock(progressMutex);
    return {ProgressState.currentIndex, ProgressState.currentFile, workerFinished.load()};
}

void HoldConversionRun()
{
    std::lock_guard lock(progressMutex);
    held = true;
}

void ResumeConversionRun()
{
    {
        std::lock_guard lock(progressMutex);
        held = false;
    }
    holdLifted.notify_all();
}

void StopConversionRun()
{
    {
        std::lock_guard lock(progressMutex);
        ProgressState.running = false;
        held = false;
    }
    holdLifted.notify_all();
}

int32_t WaitForConversionRun()
{
    if (workerThread.joinable()) {
        // Joined before the font is freed, as the worker may still use it, and before
        // progressMutex is taken, as the worker needs it to store its count. A held run must be
        // resumed or stopped first, or this can block forever.
        workerThread.join();
        if (startLoadedFont)
            LoadedGuiModule()->FreeWatermarkFont();
        startLoadedFont = false;
    }
    std::lock_guard lock(progressMutex);
    return ProgressState.convertedCount;
}
