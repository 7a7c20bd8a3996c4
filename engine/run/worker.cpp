#include "engine/run/worker.h"

#include "engine/records/bitmap_memory.h"
#include "engine/records/job_record.h"
#include "engine/records/file_faults.h"
#include "engine/settings/formats.h"
#include "engine/output/file_timestamp.h"
#include "engine/output/naming.h"
#include "engine/run/pipeline.h"
#include "engine/output/protected_files.h"
#include "engine/output/path_key.h"
#include "engine/run/planned_output.h"
#include "engine/run/run_inputs.h"
#include "engine/records/run_record.h"
#include "engine/settings/settings.h"
#include "platform/console.h"
#include "engine/stages/gui_module.h"
#include "platform/memory_budget.h"
#include "platform/processors.h"

#include <QDir>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A file encoded and waiting for its turn to be named and committed.
struct EncodedFile {
    FileJobRecord job;  // the file's record as the encoding left it
    EncodedOutput output;
    bool encodedOk = false;
    FileFault fault = FileFault::None;  // why it was not encoded, or its input would not convert
    bool notEncoded = false;  // left for its turn: its output looked present when it was taken
};

} // namespace

// Everything one run owns. The fields below `committing` belong to the worker
// that commits; the role passes under progressMutex.
struct ConversionRun {
    RunRecord record;
    RunInputs inputs;               // taken under progressMutex
    std::function<void(const QString &line)> consoleLine;
    std::function<void(const QString &path, FileFault fault)> refusedFile;
    ProtectedFiles protectedFiles;  // no output may replace these
    bool debug = false;
    bool oneAtATime = false;  // a single worker
    bool maskShowsRandom = false;  // the filename mask holds %rnd%
    uint64_t watermarkBytes = 0;   // what the shared image watermark holds
    size_t aheadLimit = 1;    // entries taken but not yet committed, at most
    bool dryRun = false;        // nothing is written; each file's plan is told
    bool skipExisting = false;  // an output already there is left as it is
    bool namedWhenTaken = false;  // skipping, with a name known before the picture is made

    std::mutex progressMutex;  // guards ProgressState and the shared state below
    ProgressStateRecord ProgressState;
    std::condition_variable runChanged;       // a hold lifted, a stop, a turn passed
    std::condition_variable progressChanged;  // a file ended, the workers ended

    // Guarded by progressMutex.
    bool held = false;
    bool inputsLeft = true;
    size_t nextEntry = 0;  // the next entry a worker takes
    size_t turn = 0;       // the entry that commits next
    int32_t done = 0;
    int32_t converted = 0;  // skipped files included
    int32_t skipped = 0;
    int32_t failed = 0;
    std::map<size_t, EncodedFile> ready;  // encoded entries after the turn, by entry
    bool committing = false;              // a worker is committing ready entries

    // The committing worker's alone.
    int32_t fileCounter = 0;
    int32_t randomNumber = 0;
    RunOutputs written;  // outputs committed in this run
    QString lastInput;
    QString lastOutput;

    // The starter's and the waiter's.
    std::vector<std::thread> workers;
    std::atomic<int> workersLeft{0};
    bool pending = false;       // started and not yet waited for
    bool convertHere = false;   // the waiting thread is the run's one worker
    bool startLoadedFont = false;
    ConversionRunResult result;  // once waited for
};

namespace {

// How many files each worker may be ahead of the commit: a slow file keeps
// the others busy on later ones, while the encoded files waiting for it (one
// temporary file and a record each) stay bounded.
constexpr size_t kAheadPerWorker = 4;

// New random numbers a file whose name collides with an earlier output of the
// run draws before it is refused.
constexpr int kRandomRedraws = 8;

// One run at a time: the bitmap budget and the watermark font a run takes
// are the process's.
std::atomic<bool> aRunIsOpen{false};

// A watermark text that shows a counter needs it before it is drawn, so such
// a run converts one file at a time.
bool WatermarkShowsCounters(const SettingsRecord &settings)
{
    const WatermarkSettings &w = settings.WatermarkSettings;
    return w.doWatermark == DoWatermark::Text
        && (w.text.contains(QLatin1String("%n%"), Qt::CaseInsensitive)
            || w.text.contains(QLatin1String("%rnd%"), Qt::CaseInsensitive));
}

void ConsoleLine(const ConversionRun &run, const QString &line)
{
    if (run.consoleLine)
        run.consoleLine(line);
}

// A None fault is reported as StageFailed, so that every failed file has a reason.
void ReportRefusedFile(const ConversionRun &run, const QString &path, FileFault fault)
{
    if (run.refusedFile)
        run.refusedFile(path, fault == FileFault::None ? FileFault::StageFailed : fault);
}

// Waits out a hold (and, while the commit lags too far behind, for it), then
// takes the next entry into file if running is still set; its index, or -1
// when no further entry is taken.
// counter: the file's %n% unless a file before it still fails.
ptrdiff_t TakeEntry(ConversionRun &run, QueuedFile &file, int32_t &counter)
{
    std::unique_lock lock(run.progressMutex);
    run.runChanged.wait(lock, [&run] {
        const bool mayTake = !run.inputsLeft || run.nextEntry - run.turn < run.aheadLimit;
        return !run.ProgressState.running || (!run.held && mayTake);
    });
    if (!run.ProgressState.running || !run.inputsLeft)
        return -1;
    if (!run.inputs.next(file)) {
        run.inputsLeft = false;
        run.runChanged.notify_all();
        return -1;
    }
    const size_t index = run.nextEntry++;
    counter = run.record.job.fileCounter + int32_t(index) - run.failed;
    run.ProgressState.currentIndex = int32_t(index + 1);
    run.ProgressState.currentFile = file.path;
    return ptrdiff_t(index);
}

// Whether the output of a file taken now, as its %n% will be unless a file
// before it fails, is there already; the commit looks again in its turn.
bool OutputLooksPresent(const ConversionRun &run, FileJobRecord &job, int32_t counter)
{
    job.fileCounter = counter;
    return OutputExists(run.record, job, ExpandFilenameMask(run.record, job));
}

void WriteFileLines(const ConversionRun &run, const FileJobRecord &job, const QString &outcome)
{
    if (!run.debug)
        return;
    ConsoleLine(run, QStringLiteral("Processing: ") + PrintablePath(job.inputPath));
    ConsoleLine(run, QStringLiteral("Saving As: ") + PrintablePath(job.outputPath));
    ConsoleLine(run, outcome);
}

// The counters move on after a file that was converted or left as it was.
void AdvanceCounters(ConversionRun &run, const FileJobRecord &job)
{
    run.randomNumber = NewRandomNumber();
    run.fileCounter += 1;
    run.lastInput = job.inputPath;
    run.lastOutput = job.outputPath;
}

// A dry run's turn: the name the file would get and whether it would be
// written, told in a line; nothing is written.
bool PlanInTurn(ConversionRun &run, EncodedFile &file)
{
    FileJobRecord &job = file.job;
    FileFault fault = file.fault;
    bool exists = false;
    if (file.encodedOk) {
        const QString fileName = NameOneFile(run.record, job);
        const PathKey key = KeyOfPath(QDir::cleanPath(job.outputPath));
        fault = run.written.paths.count(key) ? FileFault::OutputTakenInRun
                                              : PlannedOutputFault(fileName, job, run.protectedFiles);
        if (fault == FileFault::None) {
            run.written.paths.insert(key);
            exists = run.skipExisting && OutputExists(run.record, job, fileName);
        }
    }
    if (fault != FileFault::None || !file.encodedOk) {
        ReportRefusedFile(run, job.inputPath, fault);
        return false;
    }
    ConsoleLine(run, PrintablePath(job.inputPath) + QStringLiteral(" -> ") + PrintablePath(job.outputPath)
                + (exists ? QStringLiteral(" (exists, left as it is)") : QString()));
    run.skipped += exists ? 1 : 0;
    AdvanceCounters(run, job);
    return true;
}

// With --skip-existing: true when the file's output, named as in its turn,
// is there already and is left as it is (the file counts as done).
bool LeftAsItIs(ConversionRun &run, EncodedFile &file)
{
    FileJobRecord &job = file.job;
    if (!file.notEncoded && !file.encodedOk)
        return false;
    const QString fileName = NameOneFile(run.record, job);
    const PathKey key = KeyOfPath(QDir::cleanPath(job.outputPath));
    if (run.written.paths.count(key) || !OutputExists(run.record, job, fileName))
        return false;
    DiscardEncodedOutput(file.output);
    run.written.paths.insert(key);
    WriteFileLines(run, job, QStringLiteral("Left as it is"));
    run.skipped += 1;
    AdvanceCounters(run, job);
    return true;
}

// Names and commits one encoded file in its turn, on whichever worker commits,
// in the file's own job record. The debug lines
// of one file are written together here, never between another file's.
bool CommitInTurn(ConversionRun &run, EncodedFile &file)
{
    FileJobRecord &job = file.job;
    job.fileCounter = run.fileCounter;
    job.randomNumber = run.randomNumber;
    if (run.dryRun)
        return PlanInTurn(run, file);
    if (run.skipExisting && LeftAsItIs(run, file))
        return true;
    if (file.notEncoded) {
        // Its output was not there under the name of its turn after all.
        file.output = EncodeOneFile(run.record, job);
        file.encodedOk = IsEncoded(file.output);
        file.fault = file.output.fault;
        job.fileCounter = run.fileCounter;
        job.randomNumber = run.randomNumber;
    }
    const bool encodedOk = file.encodedOk;
    EncodedOutput &encoded = file.output;
    FileFault fault = file.fault;
    bool ok = false;
    if (encoded.loaded) {
        QString fileName = NameOneFile(run.record, job);
        // A random number that names an output this run has written already
        // is a chance collision: the file draws again rather than fail.
        for (int draw = 0; encodedOk && run.maskShowsRandom && draw < kRandomRedraws
             && TakenInRun(run.written, encoded, fileName, job.outputPath);
             ++draw) {
            job.randomNumber = NewRandomNumber();
            fileName = NameOneFile(run.record, job);
        }
        if (encodedOk) {
            fault = CommitOneFile(encoded, fileName, run.record, job, &run.protectedFiles, &run.written);
            ok = fault == FileFault::None;
        }
    }
    DiscardEncodedOutput(encoded);
    WriteFileLines(run, job, ok ? QStringLiteral("OK") : QStringLiteral("Not OK"));
    if (!ok) {
        ReportRefusedFile(run, job.inputPath, fault);
        return false;
    }
    AdvanceCounters(run, job);
    ApplyFileTimestamp(job.inputPath, job.outputPath, run.record);
    return true;
}

// Queues an encoded entry; unless another worker is committing, commits
// every ready entry whose turn it is, in input order, and returns to take
// new work as soon as the next turn's entry is still being encoded.
void FinishEntry(ConversionRun &run, size_t index, EncodedFile &&file)
{
    std::unique_lock lock(run.progressMutex);
    run.ready.emplace(index, std::move(file));
    if (run.committing)
        return;
    run.committing = true;
    for (auto next = run.ready.find(run.turn); next != run.ready.end(); next = run.ready.find(run.turn)) {
        EncodedFile turnFile = std::move(next->second);
        run.ready.erase(next);
        lock.unlock();
        bool converted = false;
        try {
            converted = CommitInTurn(run, turnFile);
        } catch (const std::bad_alloc &) {
            // The file fails; the turn passes on all the same.
            DiscardEncodedOutput(turnFile.output);
        }
        lock.lock();
        run.turn += 1;
        run.done += 1;
        run.converted += converted ? 1 : 0;
        run.failed += converted ? 0 : 1;
        run.runChanged.notify_all();
        run.progressChanged.notify_all();
    }
    run.committing = false;
}

void RunWorkerThread(ConversionRun &run)
{
    FileJobRecord job = FirstFileJob(run.record.job);
    QueuedFile file;
    int32_t counter = 0;
    for (ptrdiff_t index = TakeEntry(run, file, counter); index >= 0; index = TakeEntry(run, file, counter)) {
        job.inputPath = file.path;
        job.relativeFolder = file.relativeFolder;
        job.outputPath.clear();
        job.outputBpp = run.record.job.outputBpp;
        job.inputBpp = job.resultWidth = job.resultHeight = 0;
        // A one-at-a-time run reaches here after the previous file's commit,
        // so the counters a watermark shows are those of this file; side by
        // side they belong to the committing worker and are read only there.
        if (run.oneAtATime) {
            job.fileCounter = run.fileCounter;
            job.randomNumber = run.randomNumber;
        }
        EncodedFile encoded;
        if (run.dryRun) {
            encoded.fault = CheckInputOnly(run.record, job);
            encoded.encodedOk = encoded.output.loaded = encoded.fault == FileFault::None;
        } else if (run.namedWhenTaken && OutputLooksPresent(run, job, counter)) {
            // Left for its turn if its input would convert; a file that would
            // fail never counts as done, whatever has its name.
            encoded.fault = CheckInputOnly(run.record, job);
            encoded.notEncoded = encoded.fault == FileFault::None;
        } else {
            encoded.output = EncodeOneFile(run.record, job);
            encoded.encodedOk = IsEncoded(encoded.output);
            encoded.fault = encoded.output.fault;
        }
        encoded.job = job;
        FinishEntry(run, size_t(index), std::move(encoded));
    }
    std::unique_lock lock(run.progressMutex);
    if (run.workersLeft == 1) {
        // The last worker: every output of the run is named. The new ones
        // reach the disk together here, before the run counts them written.
        lock.unlock();
        const FlushOutcome flushed = FlushUnflushedOutputs(run.written.unflushed);
        for (const QString &input : flushed.failedInputs)
            ReportRefusedFile(run, input, FileFault::WriteFailed);
        lock.lock();
        run.converted -= flushed.unwritten;
    }
    if (--run.workersLeft == 0) {
        run.ProgressState.convertedCount = run.converted;
        run.progressChanged.notify_all();
    }
}

} // namespace

int ConvertWorker(ConversionRun &run)
{
    RunWorkerThread(run);
    return 0;
}

int OnlineProcessors()
{
    return UsableProcessors();
}

namespace {

// An image watermark is decoded once a run, held (and counted) once and
// only read by the files.
void ShareImageWatermark(ConversionRun &started)
{
    if (started.record.settings.WatermarkSettings.doWatermark != DoWatermark::Image)
        return;
    const GuiModuleTable *gui = GuiModule();
    FIBITMAP *watermark = gui ? gui->MakeRunImageWatermark(started.record) : nullptr;
    if (watermark == nullptr)
        return;
    started.watermarkBytes =
        BitmapBytes(FreeImage_GetWidth(watermark), FreeImage_GetHeight(watermark), FreeImage_GetBPP(watermark));
    HoldRunMemory(started.watermarkBytes);
    started.record.watermarkImage.reset(watermark, FreeImage_Unload);
}

void ReleaseImageWatermark(ConversionRun &ended)
{
    ended.record.watermarkImage.reset();
    ReleaseRunMemory(std::exchange(ended.watermarkBytes, 0));
}

void RunWorkerThreadToTheEnd(ConversionRun &run)
{
    const ThreadAddressSpaceCharge charge;
    const BusyThreadCharge busy;
    try {
        RunWorkerThread(run);
    } catch (const std::bad_alloc &) {
        EndOutOfMemory();
    }
}

// Starts up to count worker threads; the number started. A thread the
// system cannot give (no address space left for its stack) ends the starting:
// the run goes on with those that did start.
int StartWorkers(ConversionRun &run, int count)
{
    int started = 0;
    for (; started < count; ++started) {
        try {
            run.workers.emplace_back(RunWorkerThreadToTheEnd, std::ref(run));
        } catch (const std::system_error &) {
            break;
        }
    }
    return started;
}

// Frees what the start acquired besides the workers.
void ReleaseStart(ConversionRun &run)
{
    if (run.startLoadedFont)
        LoadedGuiModule()->FreeWatermarkFont();
    run.startLoadedFont = false;
    ReleaseImageWatermark(run);
}

ConversionRunHandle StartRun(RunRequest &&request, bool here, bool callerMayConvert)
{
    if (aRunIsOpen.exchange(true))
        return nullptr;
    ConversionRunHandle started(new ConversionRun);
    ConversionRun &run = *started;
    // The run's one copy of the settings and the job; from here on the run
    // and its stages read only this record.
    run.record.settings = std::move(request.settings);
    run.record.job = std::move(request.job);
    // Every output of the run goes into the folder as it is resolved now.
    run.record.outputFolder = OpenRunOutputFolder(run.record.job);
    const WatermarkSettings &watermark = run.record.settings.WatermarkSettings;
    if (watermark.doWatermark == DoWatermark::Text) {
        const GuiModuleTable *loaded = LoadedGuiModule();
        if (loaded == nullptr || loaded->WatermarkFont() == nullptr) {
            const GuiModuleTable *gui = GuiModule();
            run.startLoadedFont = gui && gui->LoadWatermarkFont(watermark);
        }
    }

    const RunJobRecord &job = run.record.job;
    run.inputs = std::move(request.inputs);
    if (!run.inputs.next)
        run.inputs.next = [](QueuedFile &) { return false; };
    run.consoleLine = std::move(request.consoleLine);
    run.refusedFile = std::move(request.refusedFile);
    run.protectedFiles = FilesProtectedInRun(run.record, request.protectedPaths, std::move(run.inputs.identities));
    run.debug = job.commandLineRun && job.runMode == QLatin1String("DEBUG");
    run.dryRun = job.dryRun;
    run.skipExisting = job.skipExisting;
    run.namedWhenTaken = run.skipExisting && !run.dryRun && !MaskNeedsPicture(run.record);
    run.fileCounter = job.fileCounter;
    run.randomNumber = job.randomNumber;
    run.maskShowsRandom =
        run.record.settings.AdvancedSettings.filenameMask.contains(QLatin1String("%rnd%"), Qt::CaseInsensitive);
    int count = here ? 1 : std::clamp(request.workers, 1, std::max(1, int(run.inputs.total)));
    if (WatermarkShowsCounters(run.record.settings))
        count = 1;
    run.ProgressState.running = true;
    // The memory the machine can give now, not when the process started;
    // each worker may stream a large picture with a reading thread of its own.
    RefreshBitmapMemoryBudget();
    ShareImageWatermark(run);
    if (!here)
        count = ThreadsTheBudgetAffords(count, 2);
    // The workers wait for the lock until the start has settled how many run.
    std::unique_lock lock(run.progressMutex);
    run.workersLeft = count;
    const int workers = here ? 0 : StartWorkers(run, count);
    if (!here && workers == 0 && !callerMayConvert) {
        run.workersLeft = 0;
        run.ProgressState.running = false;
        lock.unlock();
        ReleaseStart(run);
        started.reset();
        aRunIsOpen = false;
        return nullptr;
    }
    // The workers that did start convert the run; with none, the caller's
    // thread converts it when it waits.
    run.convertHere = workers == 0;
    run.workersLeft = std::max(workers, 1);
    run.oneAtATime = std::max(workers, 1) == 1;
    run.aheadLimit = kAheadPerWorker * size_t(std::max(workers, 1));
    run.pending = true;
    return started;
}

} // namespace

ConversionRunHandle StartConversionRun(RunRequest request, bool callerMayConvert)
{
    return StartRun(std::move(request), false, callerMayConvert);
}

ConversionRunHandle StartConversionRunHere(RunRequest request)
{
    return StartRun(std::move(request), true, true);
}

bool ConversionRunOnCaller(const ConversionRun &run)
{
    return run.pending && run.convertHere;
}

ProgressSnapshot ReadProgress(ConversionRun &run)
{
    std::lock_guard lock(run.progressMutex);
    ProgressSnapshot snapshot;
    snapshot.currentIndex = run.ProgressState.currentIndex;
    snapshot.currentFile = run.ProgressState.currentFile;
    snapshot.finished = run.workersLeft == 0;
    snapshot.done = run.done;
    snapshot.total = run.inputs.total;
    snapshot.skipped = run.skipped;
    return snapshot;
}

ProgressSnapshot AwaitProgress(ConversionRun &run, int32_t seenDone, std::chrono::milliseconds timeout)
{
    {
        std::unique_lock lock(run.progressMutex);
        run.progressChanged.wait_for(lock, timeout,
                                     [&run, seenDone] { return run.workersLeft == 0 || run.done != seenDone; });
    }
    return ReadProgress(run);
}

void HoldConversionRun(ConversionRun &run)
{
    std::lock_guard lock(run.progressMutex);
    run.held = true;
}

void ResumeConversionRun(ConversionRun &run)
{
    {
        std::lock_guard lock(run.progressMutex);
        run.held = false;
    }
    run.runChanged.notify_all();
}

void StopConversionRun(ConversionRun &run)
{
    {
        std::lock_guard lock(run.progressMutex);
        run.ProgressState.running = false;
        run.held = false;
    }
    run.runChanged.notify_all();
}

ConversionRunResult WaitForConversionRun(ConversionRun &run)
{
    if (!run.pending)
        return run.result;
    if (run.convertHere)
        RunWorkerThread(run);
    for (std::thread &worker : run.workers)
        worker.join();
    run.workers.clear();
    run.pending = run.convertHere = false;
    ReleaseStart(run);
    ConversionRunResult &result = run.result;
    {
        std::lock_guard lock(run.progressMutex);
        result.convertedCount = run.ProgressState.convertedCount;
        result.skipped = run.skipped;
    }
    // The counters go on from here in the door's next run.
    result.fileCounter = run.fileCounter;
    result.randomNumber = run.randomNumber;
    if (!run.lastOutput.isEmpty()) {
        result.inputPath = run.lastInput;
        result.outputPath = run.lastOutput;
    }
    aRunIsOpen = false;
    return result;
}

void ConversionRunEnd::operator()(ConversionRun *run) const
{
    if (run == nullptr)
        return;
    if (run->pending) {
        StopConversionRun(*run);
        WaitForConversionRun(*run);
    }
    delete run;
}
