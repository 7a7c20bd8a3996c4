/*
 * Drives real conversions through the run interface (start, hold, resume, stop, wait) and checks
 * the files written, the console lines, the progress and the counters handed back. The fixture
 * keeps one request and a map of queued inputs; a start copies both into a new request, and
 * waiting copies the run's counters back so that the next start continues from them. Hooks called
 * from the console sink act in the middle of a file, and they reach the run through a file-level
 * pointer that the start fills in under a mutex. A run has to be waited for or let go before
 * another can start, so the tests work one run at a time.
 */
#include "engine/output/output_format_choice.h"
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/records/file_faults.h"
#include "engine/settings/formats.h"
#include "engine/records/input_file_list.h"
#include "engine/run/run_inputs.h"
#include "engine/qtgui/watermark_font.h"
#include "engine/records/run_record.h"
#include "engine/settings/settings.h"
#include "engine/run/worker.h"
#include "engine/stages/gui_module.h"
#include "platform/local_time.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Console lines the worker wrote; read by the test only after the run was waited for.
QStringList consoleLines;
// What the sink does on each "Processing: " line, on the worker thread.
void (*onProcessing)() = nullptr;
// Atomic because the tests spin on it while a worker counts. It rises after the hook has returned,
// so a value above 0 also tells that the hook's hold or stop is in place.
std::atomic<int> processingSeen{0};
// The run started last, for the hooks that run on its workers; they wait
// until the start has handed it over.
std::mutex startedGuard;
// Does not own the run; the fixture's handle does. It stays usable after the wait, because waiting
// leaves the handle filled, and goes stale once the handle is reset.
ConversionRun *started = nullptr;

// Needs a run that started: the pointer is followed without a check. The lock covers reading the
// pointer, not the use of the reference, so the handle must stay filled while the caller works
// with it.
ConversionRun &StartedRun()
{
    // A worker may reach its first file before StartConversionRun has returned. Start still holds
    // this mutex then, so the hook waits here until the pointer belongs to the new run.
    std::lock_guard lock(startedGuard);
    return *started;
}

// The sink given to each request the fixture builds. The list has no lock of its own, which is why
// the tests look at it after waiting, when no worker writes any more.
void RecordLine(const QString &line)
{
    consoleLines << line;
    if (line.startsWith(QStringLiteral("Processing: "))) {
        // The hook runs before the count goes up. In the other order a test could leave its spin
        // loop and read the progress before the hold had been placed.
        if (onProcessing)
            onProcessing();
        ++processingSeen;
    }
}

const QString kGoodFile = QStringLiteral("tga-corpus/common/200x32_rgb_tl_raw.tga");
// Loads as far as being queued like any other input, but its conversion fails; tests use it where
// a file must exist and still give no output.
const QString kMalformedFile = QStringLiteral("malformed/header-01.tga");

// Gives each test its own input and output folder, a ready request and the handle of the last run.
// Tests change the request or the queue, call Start or StartHere, then Wait, and look at the
// results.
class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // folder that could not be made.
        ASSERT_TRUE(inputDir.isValid() && outputDir.isValid());
        request.settings = DefaultSettings(true);
        request.job.fileCounter = 1;
        request.job.randomNumber = NewRandomNumber();
        // Together with the run mode "DEBUG" below, this turns the console lines on. Tests that
        // count lines or hook into a file depend on both values.
        request.job.commandLineRun = 1;
        request.job.runMode = QStringLiteral("DEBUG");
        request.job.outputFolder = outputDir.path() + QLatin1Char('/');
        request.job.conversionType = QStringLiteral("jpg");
        // Comes after the settings and the conversion type have been filled in, since it works
        // from both and is handed the job to prepare.
        PrepareOutputFormat(request.job.conversionType, request.settings, request.job);
        // The sink's state is file-level and outlives a fixture, so lines, hook and count of the
        // test before must be cleared here.
        consoleLines.clear();
        onProcessing = nullptr;
        processingSeen = 0;
        request.consoleLine = RecordLine;
    }

    void TearDown() override
    {
        // Resetting first ends a run that a failed test left unwaited. Its hooks may still call
        // StartedRun meanwhile, so the pointer may become null only afterwards.
        run.reset();
        started = nullptr;
    }

    // Queues a copy of a test file (or, with an empty source, a missing file) under the given name.
    QString Queue(const QString &name, const QString &source, const QString &relativeFolder = {})
    {
        // The full path is the key of the map, and the tests compare it with the paths the run
        // reports. A name with a source can be queued once per folder, because QFile::copy does
        // not overwrite an existing file.
        const QString path = inputDir.filePath(name);
        if (!source.isEmpty()) {
            EXPECT_TRUE(QFile::copy(TestDataPath(source), path));
        }
        // Entries start with the same number 1. Tests with a longer list then set the added field
        // themselves, counting up, to fix the order of the inputs.
        queued[path] = {1, relativeFolder};
        return path;
    }

    // Lists the top level alone, sorted by name. Files in kept sub-folders and hidden files do not
    // appear, so tests about those look for them directly.
    QStringList Outputs() const
    {
        return QDir(outputDir.path()).entryList(QDir::Files, QDir::Name);
    }

    // Starts a run of the request and the queued files, as a door does.
    bool Start(int workers = 1, bool callerMayConvert = false)
    {
        // Must happen before the lock is taken. Letting a run go waits for its workers, and one of
        // them may be in a hook that needs the same mutex; holding it here would leave both
        // waiting for each other.
        run.reset();
        std::lock_guard lock(startedGuard);
        run = StartConversionRun(RequestNow(workers), callerMayConvert);
        // Set while the lock is still held. A refused start leaves null here, so StartedRun may be
        // used only after this method returned true.
        started = run.get();
        return run != nullptr;
    }

    // Like Start, but the run gets no worker thread: its files are converted inside Wait, on the
    // thread that calls it. That lets a test look at the run, or stop it, before anything has been
    // converted.
    bool StartHere()
    {
        run.reset();
        std::lock_guard lock(startedGuard);
        run = StartConversionRunHere(RequestNow(1));
        started = run.get();
        return run != nullptr;
    }

    // Builds the request by value, so later changes to the fixture's request or queue do not touch
    // it. The queue is not emptied: a second start converts the same inputs again unless the test
    // clears the map.
    RunRequest RequestNow(int workers) const
    {
        RunRequest now = request;
        now.inputs = InputsOfFileList(queued);
        now.workers = workers;
        return now;
    }

    // Waits for the run; the next run goes on with its counters, as a door's job does.
    int32_t Wait()
    {
        ended = WaitForConversionRun(*run);
        // Without handing both values back the next run would number its files from the old
        // counter again and write over the earlier outputs when the mask uses %n%.
        request.job.fileCounter = ended.fileCounter;
        request.job.randomNumber = ended.randomNumber;
        return ended.convertedCount;
    }

    QTemporaryDir inputDir;
    QTemporaryDir outputDir;
    RunRequest request;         // the settings and the job each run is started with
    InputFileMap queued;        // the inputs of the next run
    ConversionRunHandle run;    // the run started last
    ConversionRunResult ended;  // what waiting for it gave
};

TEST_F(WorkerTest, AnEmptyListEndsAtOnce)
{
    ASSERT_TRUE(Start());
    // The list is empty, so the first run has nothing left to do; the second start is refused all
    // the same. What frees the place is the wait, not the end of the work.
    EXPECT_EQ(StartConversionRun(RequestNow(1)), nullptr) << "a second run before the first was waited for";
    EXPECT_EQ(Wait(), 0);
    // Progress can still be read after the wait, since the handle goes on owning the run.
    const ProgressSnapshot progress = ReadProgress(StartedRun());
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.currentIndex, 0);
    EXPECT_TRUE(consoleLines.isEmpty());
    EXPECT_EQ(request.job.fileCounter, 1);
}

// The run reads only its request: process-wide records that point somewhere
// else are never looked at.
TEST_F(WorkerTest, ARunReadsOnlyItsRequest)
{
    QTemporaryDir elsewhere;
    // Decoys: the mask, folder and counter of the process-wide records differ from those of the
    // request. A run that read one of them would show it in the file name, the folder or the
    // counter.
    Settings.AdvancedSettings.filenameMask = QStringLiteral("global-%n%.%ext%");
    ConversionJob.outputFolder = elsewhere.path() + QLatin1Char('/');
    ConversionJob.fileCounter = 70;
    request.settings.AdvancedSettings.filenameMask = QStringLiteral("%n%.%ext%");
    request.job.fileCounter = 7;
    const QString input = Queue(QStringLiteral("a.tga"), kGoodFile);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 1);
    // %n% writes the counter with five digits, so the request's 7 gives 00007. The process-wide 70
    // would have given 00070.
    EXPECT_EQ(Outputs(), QStringList({"00007.jpg"}));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_EQ(ended.inputPath, input);
    EXPECT_EQ(ended.outputPath, outputDir.filePath("00007.jpg"));
    EXPECT_EQ(ended.fileCounter, 8);
    EXPECT_EQ(ConversionJob.fileCounter, 70) << "the door hands the counters on, not the run";
    // These records are shared by the whole test program, so the decoys have to be taken out again
    // for the tests that follow.
    LoadDefaultSettings(true);
    ResetConversionJob();
}

TEST_F(WorkerTest, FailedFilesAdvanceNothingAndTheWorkerGoesOn)
{
    const QString missing = Queue(QStringLiteral("a.tga"), QString());
    const QString malformed = Queue(QStringLiteral("b.tga"), kMalformedFile);
    // A known value in place of the one drawn in SetUp, so that a redraw after a failed file would
    // be noticed.
    request.job.randomNumber = 777;
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 0);
    EXPECT_EQ(request.job.fileCounter, 1);
    EXPECT_EQ(request.job.randomNumber, 777);
    EXPECT_TRUE(Outputs().isEmpty());
    const ProgressSnapshot progress = ReadProgress(StartedRun());
    // The index counts the entries taken, whatever became of them: two failures bring it to 2
    // while the converted count stays 0.
    EXPECT_EQ(progress.currentIndex, 2);
    EXPECT_EQ(progress.currentFile, malformed);
    // No output name is computed for a file that fails to load.
    EXPECT_EQ(consoleLines, QStringList({"Processing: " + missing, "Saving As: ", "Not OK",
                                         "Processing: " + malformed, "Saving As: ", "Not OK"}));
}

TEST_F(WorkerTest, DebugLinesOnlyInACommandLineDebugRun)
{
    // A missing file is enough here, because a failed file writes its console lines too; no
    // picture needs converting for the four cases.
    Queue(QStringLiteral("a.tga"), QString());
    // Lines need both conditions. Either one alone, a command line run in another mode or DEBUG
    // outside the command line, has to stay silent.
    const struct {
        int8_t commandLineRun;
        const char *runMode;
        bool lines;
    } cases[] = {{1, "DEBUG", true}, {1, "T", false}, {1, "", false}, {0, "DEBUG", false}};
    for (const auto &c : cases) {
        consoleLines.clear();
        request.job.commandLineRun = c.commandLineRun;
        request.job.runMode = QString::fromLatin1(c.runMode);
        ASSERT_TRUE(Start());
        Wait();
        EXPECT_EQ(!consoleLines.isEmpty(), c.lines) << int(c.commandLineRun) << " " << c.runMode;
    }
}

TEST_F(WorkerTest, SuccessesAdvanceTheCounterAndDrawANewRandomNumber)
{
    request.settings.AdvancedSettings.filenameMask = QStringLiteral("%n%-%rnd%.%ext%");
    Queue(QStringLiteral("a.tga"), kGoodFile);
    Queue(QStringLiteral("b.tga"), kMalformedFile);
    Queue(QStringLiteral("c.tga"), kGoodFile);
    request.job.randomNumber = 0;  // never drawn, so the first success must replace it
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 2);
    // Two successes move the counter from 1 to 3; the malformed file between them takes no number.
    EXPECT_EQ(request.job.fileCounter, 3);
    EXPECT_GE(request.job.randomNumber, 1);
    EXPECT_LE(request.job.randomNumber, 99999);

    // The good file after the failed one takes the next number directly.
    const QStringList outputs = Outputs();
    ASSERT_EQ(outputs.size(), 2) << outputs.join(' ').toStdString();
    // The first success is named with the 0 still in the job, padded to five digits. The new
    // random number is drawn after a success, so it shows up first in the second output's name.
    EXPECT_EQ(outputs[0], QStringLiteral("00001-00000.jpg"));
    EXPECT_TRUE(outputs[1].startsWith(QStringLiteral("00002-")));
    EXPECT_NE(outputs[1], QStringLiteral("00002-00000.jpg"));
    // A file writes three lines. Those of a.tga and b.tga fill places 0 to 5, so the third file's
    // lines begin at 6.
    EXPECT_EQ(consoleLines.mid(6), QStringList({"Processing: " + inputDir.filePath("c.tga"),
                                                "Saving As: " + outputDir.filePath(outputs[1]),
                                                "OK"}));
}

TEST_F(WorkerTest, AnEntrysRelativeFolderIsKeptOnlyWhenAsked)
{
    Queue(QStringLiteral("a.tga"), kGoodFile, QStringLiteral("sub/deeper"));
    // Both cases convert the same queued entry. Its relative folder has two levels, so the second
    // case also shows that the run makes the missing folders itself.
    const struct {
        int8_t keepSubfolders;
        const char *expected;
    } cases[] = {{0, "a.jpg"}, {1, "sub/deeper/a.jpg"}};
    for (const auto &c : cases) {
        request.settings.AdvancedSettings.keepSubfolders = c.keepSubfolders;
        ASSERT_TRUE(Start());
        EXPECT_EQ(Wait(), 1);
        EXPECT_EQ(ended.outputPath, outputDir.filePath(c.expected));
        EXPECT_TRUE(QFileInfo(outputDir.filePath(c.expected)).isFile()) << c.expected;
    }
}

// Hidden files that killed writers left in a folder the run writes into,
// the output folder, a kept sub-folder or an input's own folder, are cleared;
// other hidden files stay.
TEST_F(WorkerTest, LeftoversOfKilledWritersGoFromEveryFolderTheRunWritesInto)
{
    // Makes the folder when needed, since the sub-folder has to hold its leftover before the run
    // that writes into it begins.
    const auto leave = [](const QString &folder, const char *name) {
        QDir().mkpath(folder);
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("partial");
    };
    const QString sub = outputDir.filePath("sub");
    leave(outputDir.path(), ".morvale-Aa1Bb2");
    leave(outputDir.path(), ".kept");
    leave(sub, ".morvale-Cc3Dd4");
    leave(inputDir.path(), ".morvale-Ee5Ff6");
    // With sub-folders kept, the output goes to "sub", which makes that folder one the run writes
    // into.
    request.settings.AdvancedSettings.keepSubfolders = 1;
    Queue(QStringLiteral("a.tga"), kGoodFile, QStringLiteral("sub"));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 1);
    const auto hidden = [](const QString &folder) {
        return QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    // The ordinary hidden file must survive. The clearing goes by the leftover's name and not by
    // the file being hidden.
    EXPECT_EQ(hidden(outputDir.path()), QStringList{".kept"});
    EXPECT_EQ(hidden(sub), QStringList());
    EXPECT_EQ(hidden(inputDir.path()), QStringList{".morvale-Ee5Ff6"});  // no output goes there

    // With no output folder the outputs, and the clearing, go beside the inputs.
    request.job.outputFolder.clear();
    request.settings.AdvancedSettings.keepSubfolders = 0;
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 1);
    EXPECT_EQ(hidden(inputDir.path()), QStringList());
    EXPECT_TRUE(QFile::exists(inputDir.filePath("a.jpg")));
}

// Letting a run go without waiting stops it between files and waits for it;
// the next run may start at once.
TEST_F(WorkerTest, ARunLetGoUnwaitedStopsAndTheNextMayStart)
{
    Queue(QStringLiteral("a.tga"), kGoodFile);
    Queue(QStringLiteral("b.tga"), kGoodFile);
    Queue(QStringLiteral("c.tga"), kGoodFile);
    // Places the hold while the first file is under way. That file is finished, and the worker
    // then waits before b.tga, which gives the reset below a run that is certainly not over.
    onProcessing = [] { HoldConversionRun(StartedRun()); };
    ASSERT_TRUE(Start());
    while (processingSeen == 0)
        std::this_thread::yield();
    // Letting go has to end the hold as well; a worker left waiting for a resume would block this
    // line for good.
    run.reset();
    EXPECT_EQ(Outputs(), QStringList({"a.jpg"}));

    onProcessing = nullptr;
    queued.clear();
    Queue(QStringLiteral("d.tga"), kGoodFile);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 1);
    EXPECT_EQ(Outputs(), QStringList({"a.jpg", "d.jpg"}));
}

TEST_F(WorkerTest, AStopWhileAFileConvertsFinishesAndCountsThatFile)
{
    Queue(QStringLiteral("a.tga"), kGoodFile);
    Queue(QStringLiteral("b.tga"), kGoodFile);
    // The stop comes from the worker itself, after it took the first entry. The run looks for
    // stops between files, so a.tga is completed and counted and b.tga is not begun.
    onProcessing = [] { StopConversionRun(StartedRun()); };
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 1);
    EXPECT_EQ(processingSeen, 1);
    EXPECT_EQ(ReadProgress(StartedRun()).currentIndex, 1);
    EXPECT_EQ(Outputs(), QStringList({"a.jpg"}));
    EXPECT_EQ(consoleLines.last(), QStringLiteral("OK"));
}

TEST_F(WorkerTest, AHeldRunTakesNoFurtherEntryUntilResumed)
{
    Queue(QStringLiteral("a.tga"), QString());
    Queue(QStringLiteral("b.tga"), QString());
    Queue(QStringLiteral("c.tga"), QString());
    // Static because the hook is a plain function pointer: a lambda that captures a local could
    // not be assigned to it.
    static std::atomic<bool> heldOnce{false};
    heldOnce = false;
    onProcessing = [] {
        // The exchange lets the first file alone place a hold. Otherwise b.tga would hold the run
        // again after the resume and Wait would not return.
        if (!heldOnce.exchange(true))
            HoldConversionRun(StartedRun());
    };
    ASSERT_TRUE(Start());
    while (processingSeen == 0)
        std::this_thread::yield();
    // Whatever the timing, the worker now waits before the second entry.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ProgressSnapshot progress = ReadProgress(StartedRun());
    // One entry taken and not finished is the mark of a held run. Without the hold the three
    // missing files would have been through within the pause above.
    EXPECT_EQ(progress.currentIndex, 1);
    EXPECT_FALSE(progress.finished);
    ResumeConversionRun(StartedRun());
    Wait();
    EXPECT_EQ(ReadProgress(StartedRun()).currentIndex, 3);

    // A stop during a hold ends the run before the next entry.
    heldOnce = false;
    // The first run left this at 3. If it stayed, the loop below would end at once and the stop
    // could come before the first entry was taken.
    processingSeen = 0;
    ASSERT_TRUE(Start());
    while (processingSeen == 0)
        std::this_thread::yield();
    StopConversionRun(StartedRun());
    Wait();
    progress = ReadProgress(StartedRun());
    // The stop wakes the held worker, which then ends instead of taking b.tga: the index stays at
    // 1.
    EXPECT_EQ(progress.currentIndex, 1);
    EXPECT_TRUE(progress.finished);
}

TEST_F(WorkerTest, TheOutputGetsTheChosenFileDate)
{
    const QString input = Queue(QStringLiteral("a.tga"), kGoodFile);
    const QDateTime original(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime);
    {
        QFile file(input);
        // Qt sets a file time through an open file, so the input is opened although nothing is
        // written to it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(original, QFileDevice::FileModificationTime));
    }
    const QDateTime custom(QDate(2015, 7, 14), QTime(9, 30, 15), Qt::LocalTime);
    request.settings.AdvancedSettings.customTimestamp = ToLocalSeconds(custom);

    const struct {
        FileTimestamp policy;
        QDateTime expected;  // invalid: the time of writing
    } cases[] = {
        {FileTimestamp::Current, QDateTime()},
        {FileTimestamp::Original, original},
        {FileTimestamp::Custom, custom},
    };
    for (const auto &c : cases) {
        request.settings.AdvancedSettings.fileTimestamp = c.policy;
        // Two seconds of slack, since a file system may store times more coarsely than the clock
        // gives them and a fresh file could seem older than the start.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-2);
        ASSERT_TRUE(Start());
        ASSERT_EQ(Wait(), 1) << int(c.policy);
        // The three runs write the same a.jpg in turn, so the date read here comes from the latest
        // run. Replacing the output of an earlier run is allowed, unlike a name used twice in one
        // run.
        const QDateTime modified = QFileInfo(outputDir.filePath("a.jpg")).lastModified();
        if (c.expected.isValid())
            EXPECT_EQ(modified, c.expected) << int(c.policy);
        else
            EXPECT_GE(modified, started) << int(c.policy);
    }
}

TEST_F(WorkerTest, ATextWatermarkRunHoldsTheFontWhileItRuns)
{
    // The file need not exist: the font is loaded by the start, before any input is opened, and
    // the hook looks at it while this entry is handled.
    Queue(QStringLiteral("a.tga"), QString());
    request.settings.WatermarkSettings.doWatermark = DoWatermark::Text;
    static std::atomic<bool> fontDuringRun{false};
    onProcessing = [] { fontDuringRun = WatermarkFont() != nullptr; };

    // Loaded by the start when the caller has not, freed when waited for.
    FreeWatermarkFont();
    ASSERT_TRUE(Start());
    Wait();
    EXPECT_TRUE(fontDuringRun);
    EXPECT_EQ(WatermarkFont(), nullptr);

    // A font the caller loaded stays the caller's.
    ASSERT_TRUE(LoadWatermarkFont(request.settings.WatermarkSettings));
    // Cleared so that the second check cannot pass on the first run's result.
    fontDuringRun = false;
    ASSERT_TRUE(Start());
    Wait();
    EXPECT_TRUE(fontDuringRun);
    // The start found a font already loaded, so the run must leave it alone at its end; the test
    // frees it as the caller would.
    EXPECT_NE(WatermarkFont(), nullptr);
    FreeWatermarkFont();
}

TEST_F(WorkerTest, ARunWorksFromItsOwnCopyAndHandsTheCountersBack)
{
    request.settings.AdvancedSettings.filenameMask = QStringLiteral("%n%.%ext%");
    Queue(QStringLiteral("a.tga"), kGoodFile);
    Queue(QStringLiteral("b.tga"), kGoodFile);
    static QString elsewhere;
    // The hook cannot capture the fixture, so it reaches the request through this pointer, set
    // again for each test object.
    static RunRequest *door = nullptr;
    door = &request;
    QTemporaryDir other;
    elsewhere = other.path() + QLatin1Char('/');
    // What the door changes in its values while the run is under way does not reach it.
    onProcessing = [] {
        door->settings.AdvancedSettings.filenameMask = QStringLiteral("changed.%ext%");
        door->job.outputFolder = elsewhere;
        door->job.fileCounter = 500;
    };
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 2);
    EXPECT_EQ(Outputs(), QStringList({"00001.jpg", "00002.jpg"}));
    EXPECT_TRUE(QDir(other.path()).isEmpty());
    // The hook left 500 in the request, but Wait puts the run's own count over it: 1 plus two
    // files gives 3.
    EXPECT_EQ(request.job.fileCounter, 3);
    EXPECT_EQ(ended.outputPath, outputDir.filePath("00002.jpg"));

    // The next run (as the next Convert of the window) goes on counting.
    onProcessing = nullptr;
    // The hook really changed the fixture's request, so the mask and the folder have to be put
    // back before the next start copies them.
    request.settings.AdvancedSettings.filenameMask = QStringLiteral("%n%.%ext%");
    request.job.outputFolder = outputDir.path() + QLatin1Char('/');
    queued.clear();
    Queue(QStringLiteral("c.tga"), kGoodFile);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Wait(), 1);
    EXPECT_TRUE(Outputs().contains(QStringLiteral("00003.jpg")));
    EXPECT_EQ(request.job.fileCounter, 4);
}

// Outputs of a folder: name and bytes.
std::map<QString, QByteArray> FolderContents(const QString &folder)
{
    // Hidden files are included, so a temporary file left behind would make two folders differ and
    // raise the number of entries.
    std::map<QString, QByteArray> contents;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        contents[name] = ReadBytes(QDir(folder).filePath(name));
    return contents;
}

TEST_F(WorkerTest, SideBySideWorkersWriteWhatOneWorkerWrites)
{
    // Eight inputs with one malformed among them, so a run gives seven outputs. The failure sits
    // in the middle to show that later files take the next number without a gap, even when several
    // workers are busy.
    const char *sources[] = {
        "tga-corpus/common/200x32_rgb_tl_raw.tga", "tga-corpus/common/200x32_rgba_bl_rle.tga",
        "malformed/header-01.tga",                 "tga-corpus/common/200x32_l_tl_rle.tga",
        "tga-corpus/common/200x32_p_bl_raw.tga",   "tga-corpus/common/1x1_l_bl_raw.tga",
        "tga-corpus/common/200x32_la_tl_raw.tga",  "tga-corpus/common/200x32_rgb_bl_rle.tga",
    };
    int added = 0;
    for (const char *source : sources) {
        const QString name = QStringLiteral("f%1.tga").arg(added);
        Queue(name, QString::fromLatin1(source));
        queued[inputDir.filePath(name)].added = ++added;
    }
    // Frame and text watermark are switched on so that the comparison covers those stages too, and
    // not just reading and writing.
    request.settings.FrameSettings.doFrame = DoFrame::Solid;
    request.settings.FrameSettings.solidLeft = 3;
    request.settings.WatermarkSettings.doWatermark = DoWatermark::Text;
    request.settings.WatermarkSettings.font = QStringLiteral("Arial");
    request.settings.WatermarkSettings.textAntialiasing = 1;
    request.job.runMode.clear();
    const struct {
        const char *mask;
        const char *text;
    } cases[] = {
        {"%n%_%filename%.%ext%", "%filename% %width%x%height%"},
        {"%n%.%ext%", "no %N% twice"},  // the watermark's counter makes it one file at a time
    };
    for (const auto &c : cases) {
        request.settings.AdvancedSettings.filenameMask = QString::fromLatin1(c.mask);
        request.settings.WatermarkSettings.text = QString::fromLatin1(c.text);
        std::map<QString, QByteArray> written[2];
        const int workerCounts[] = {1, 8};
        for (int i = 0; i < 2; ++i) {
            // A new folder for each run keeps the outputs apart. It is removed at the end of the
            // loop body, so its contents have to be read into memory before that.
            QTemporaryDir folder;
            request.job.outputFolder = folder.path() + QLatin1Char('/');
            // Wait moved the counter to 8 after the previous run; both runs must start from 1 or
            // their %n% names could not match.
            request.job.fileCounter = 1;
            ASSERT_TRUE(Start(workerCounts[i]));
            EXPECT_EQ(Wait(), 7) << c.mask;
            EXPECT_EQ(request.job.fileCounter, 8);
            written[i] = FolderContents(folder.path());
        }
        EXPECT_EQ(written[0].size(), 7u) << c.mask;
        // Names and bytes must agree, so the order in which workers finish may show neither in the
        // numbering nor in the pictures.
        EXPECT_TRUE(written[0] == written[1]) << c.mask;
    }
}

// The first file's frame stage holds it until the run has taken its last
// entry: that happens only if the other worker goes on past files it cannot
// commit yet. The guard ends the hold of a run whose workers wait for their turn.
struct HeldFirstFile {
    static inline QString path;
    // Set between runs by the test. It is off for the single worker, which would otherwise wait
    // for progress that nobody else could make.
    static inline std::atomic<bool> holding{false};
    // Becomes true only if the last entry was taken while the first file was still held, so it is
    // the proof the test looks for.
    static inline std::atomic<bool> othersWentOn{false};
    static inline const GuiModuleTable *real = nullptr;

    // Stands in for the real stage: delays the chosen file, then passes the call on unchanged, so
    // that the picture comes out as it would without the hold.
    static PictureResult FrameStage(FIBITMAP *bitmap, int W, int H, const RunRecord &run, FileJobRecord &job)
    {
        Hold(job);
        return real->FrameStage(bitmap, W, H, run, job);
    }
    // A frame on streamed rows: the first band holds the file.
    static PictureResult FrameRows(FIBITMAP *band, int top, int W, int H, const RunRecord &run, FileJobRecord &job)
    {
        // Later bands go straight through; one hold for the file is enough.
        if (top == 0)
            Hold(job);
        return real->FrameRows(band, top, W, H, run, job);
    }
    static void Hold(const FileJobRecord &job)
    {
        // Runs on the worker that has the first file. It polls the progress every millisecond
        // until the index equals the total, or gives up after 20 seconds, so that a run that
        // cannot go on ends in a failed check and not in a hang.
        if (holding && job.inputPath == path) {
            const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (std::chrono::steady_clock::now() < guard) {
                const ProgressSnapshot progress = ReadProgress(StartedRun());
                if (progress.currentIndex == progress.total) {
                    othersWentOn = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
};

TEST_F(WorkerTest, ASlowFileDoesNotIdleTheOtherWorkers)
{
    HeldFirstFile::real = LoadedGuiModule();
    ASSERT_NE(HeldFirstFile::real, nullptr);
    // A copy of the real table with two entries replaced, so the other stages keep working.
    // Registering passes its address, so it has to outlive the runs, and the real table is
    // registered again before the test ends.
    GuiModuleTable held = *HeldFirstFile::real;
    held.FrameStage = HeldFirstFile::FrameStage;
    held.FrameRows = HeldFirstFile::FrameRows;
    RegisterGuiModule(&held);

    const char *sources[] = {
        "tga-corpus/common/200x32_rgb_tl_raw.tga", "tga-corpus/common/200x32_l_tl_rle.tga",
        "malformed/header-01.tga",                 "tga-corpus/common/200x32_p_bl_raw.tga",
        "tga-corpus/common/200x32_rgba_bl_rle.tga", "tga-corpus/common/1x1_l_bl_raw.tga",
    };
    int added = 0;
    for (const char *source : sources) {
        const QString name = QStringLiteral("f%1.tga").arg(added);
        Queue(name, QString::fromLatin1(source));
        queued[inputDir.filePath(name)].added = ++added;
    }
    HeldFirstFile::path = inputDir.filePath(QStringLiteral("f0.tga"));
    // A frame must be asked for, or the replaced stages would not be called and nothing would hold
    // the file.
    request.settings.FrameSettings.doFrame = DoFrame::Solid;
    request.settings.FrameSettings.solidLeft = 3;
    request.settings.AdvancedSettings.filenameMask = QStringLiteral("%n%_%filename%.%ext%");

    std::map<QString, QByteArray> written[2];
    QStringList lines[2];
    const int workerCounts[] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        QTemporaryDir folder;
        request.job.outputFolder = folder.path() + QLatin1Char('/');
        request.job.fileCounter = 1;
        consoleLines.clear();
        HeldFirstFile::holding = workerCounts[i] > 1;
        ASSERT_TRUE(Start(workerCounts[i]));
        EXPECT_EQ(Wait(), 5);
        EXPECT_EQ(request.job.fileCounter, 6);
        // The last file in input order is reported as the run's last, although with two workers
        // the held first file was finished late.
        EXPECT_EQ(ended.inputPath, inputDir.filePath(QStringLiteral("f5.tga")));
        written[i] = FolderContents(folder.path());
        lines[i] = consoleLines;
        // The two runs write to different temporary folders; with the folder replaced by one word
        // their lines can be compared directly.
        lines[i].replaceInStrings(folder.path(), QStringLiteral("OUT"));
    }
    HeldFirstFile::holding = false;
    RegisterGuiModule(HeldFirstFile::real);
    EXPECT_TRUE(HeldFirstFile::othersWentOn);
    EXPECT_EQ(written[0].size(), 5u);
    EXPECT_TRUE(written[0] == written[1]);
    // The debug lines too come in input order, one file's together.
    EXPECT_EQ(lines[0], lines[1]);
    // Six files with three lines each, the failed one included.
    EXPECT_EQ(lines[1].size(), 18);
}

TEST_F(WorkerTest, ARunStartedHereConvertsOnTheWaitingThread)
{
    Queue(QStringLiteral("a.tga"), kGoodFile);
    static std::thread::id convertedOn;
    onProcessing = [] { convertedOn = std::this_thread::get_id(); };
    ASSERT_TRUE(StartHere());
    // A run that waits to be converted by its caller already takes the place of the one run
    // allowed.
    EXPECT_EQ(StartConversionRun(RequestNow(1)), nullptr) << "a second run before the first was waited for";
    EXPECT_FALSE(ReadProgress(StartedRun()).finished);
    EXPECT_TRUE(Outputs().isEmpty()) << "nothing converts before the wait";
    EXPECT_EQ(Wait(), 1);
    EXPECT_EQ(convertedOn, std::this_thread::get_id());
    EXPECT_EQ(Outputs(), QStringList({"a.jpg"}));
    EXPECT_EQ(request.job.fileCounter, 2);
    EXPECT_TRUE(ReadProgress(StartedRun()).finished);

    // A stop before the wait ends the run before its file.
    QFile::remove(outputDir.filePath("a.jpg"));
    ASSERT_TRUE(StartHere());
    // The stop is remembered until the wait, which then finds it before taking the first entry.
    StopConversionRun(StartedRun());
    EXPECT_EQ(Wait(), 0);
    EXPECT_TRUE(Outputs().isEmpty());
}

TEST_F(WorkerTest, AnOutputNameTakenEarlierInTheRunIsRefused)
{
    static QStringList failures;
    failures.clear();
    request.refusedFile = [](const QString &path, FileFault fault) { failures << path + ": " + FileFaultReason(fault); };
    // Queue copies into folders but does not make them. The two inputs share a file name and have
    // no relative folder, so both would become x.jpg in the output folder.
    QDir(inputDir.path()).mkpath("a");
    QDir(inputDir.path()).mkpath("b");
    const QString first = Queue(QStringLiteral("a/x.tga"), kGoodFile);
    const QString second = Queue(QStringLiteral("b/x.tga"), kGoodFile);
    request.job.runMode.clear();
    ASSERT_TRUE(Start(2));
    // With two workers either file could be ready first, yet the one earlier in input order must
    // get the name; the other is refused and reported once.
    EXPECT_EQ(Wait(), 1);
    request.refusedFile = nullptr;
    EXPECT_EQ(Outputs(), QStringList({"x.jpg"}));
    EXPECT_EQ(failures, QStringList({second + ": " + FileFaultReason(FileFault::OutputTakenInRun)}));
    EXPECT_EQ(ended.inputPath, first);
}

} // namespace

// Runs the conversion in a child process whose address space is too small for another thread's
// stack. The child packs its findings into its exit code, and the parent checks that and the
// files, which land in folders both processes share.
TEST_F(WorkerTest, WithoutAThreadToBeHadTheWaitingCallerConvertsAndAnyOtherStartIsRefused)
{
    if (UnderAddressSanitizer())
        GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit below lets through";
    rlimit stack{};
    // A new thread's default stack follows this limit on Linux with glibc. With 8 MiB or more it
    // cannot fit in the 4 MiB of room left below; a smaller or unlimited setting would spoil that
    // reckoning.
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur < (8u << 20))
        GTEST_SKIP() << "threads get a stack of at least 8 MiB only with a finite stack limit of that size";
    Queue(QStringLiteral("a.tga"), kGoodFile);
    Queue(QStringLiteral("b.tga"), kGoodFile);
    request.consoleLine = nullptr;
    // The limit set below counts for the calling process alone, so a child takes it and the test
    // program keeps its room.
    const pid_t child = fork();
    if (child == 0) {
        // The address space the child maps now and 4 MiB: room to convert
        // the small files, none for a thread's stack.
        FILE *statm = fopen("/proc/self/statm", "r");
        unsigned long pages = 0;
        // The first number in statm is the size of the whole address space in pages.
        if (!statm || fscanf(statm, "%lu", &pages) != 1)
            _exit(16);
        fclose(statm);
        // For example, 50000 pages of 4096 bytes are 204800000 bytes; with 4194304 more the limit
        // becomes 208994304.
        const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (4u << 20);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
        int code = 0;
        if (Start(4))
            code |= 1;  // the window's start: nothing to convert on, so refused
        // The same request with leave to convert on the caller must start. The following checks
        // hang on else branches, because they need a run to ask and to wait for.
        if (!Start(4, true))
            code |= 2;
        else if (!ConversionRunOnCaller(StartedRun()))
            code |= 4;
        else if (Wait() != 2)
            code |= 8;
        // Leaves without destructors or exit handlers. A normal return would remove the temporary
        // folders the parent still has to look into and go on with the test program a second time.
        _exit(code);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: started without a thread, 2: refused, 4: not on the caller, "
                                         "8: not every file converted";
    EXPECT_EQ(Outputs(), QStringList({"a.jpg", "b.jpg"}));
}
