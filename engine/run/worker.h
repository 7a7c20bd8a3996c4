// The conversion workers: background threads that walk the run's inputs
// (engine/run/run_inputs.h; InputFileList in the order its entries were added,
// InputFileEntry.added, unless the starter hands a source), convert each entry,
// advance the job's counters after each success and apply the file-date
// policy to the output.
//
// A run owns its state: StartConversionRun copies Settings and ConversionJob
// into the run's record (engine/records/run_record.h), which every stage is handed,
// and each worker converts in its own copy of the job record, so nothing the
// caller changes during the run reaches it. Workers load, convert and encode files side by side; each
// output is then named and committed in input order, so the names and the
// counters (%n%, %rnd%) are those of a run that converts one file at a time.
// No worker waits for its turn: an encoded file joins the run's queue, and
// whichever worker finds the next turn's file ready commits every ready one
// in order before it takes new work. Workers run at most a few files per
// worker ahead of the commit, so the queue stays bounded.
// A watermark text that shows %n% or %rnd% makes the run take one file at a
// time. When the run has been waited for, fileCounter and randomNumber are
// handed back to ConversionJob (they continue into the next run), and so are
// inputPath and outputPath of the last file converted.
//
// Starting a run (both front doors):
//   1. Fill InputFileList (or make a source of inputs) and prepare ConversionJob (outputFolder ending in
//      "/", or empty to put each output beside its input; conversionType,
//      formatId, outputBpp, autoBpp, saveFlags).
//   2. StartConversionRun(workers). It resets ProgressState, sets running,
//      measures the bitmap budget anew and starts the workers: never more
//      than there are entries or than the budget affords threads for, one
//      when a watermark text shows the counters. For a text
//      watermark it loads the watermark font unless the caller already has,
//      and then frees it when the run is waited for; a font the caller loaded
//      stays the caller's to free.
//   3. While it runs, either
//      - the command line calls WaitForConversionRun(), which blocks (or
//        AwaitProgress() until the run has finished), or
//      - the window polls ReadProgress() (every 15 ms) until `finished`; to
//        ask the user whether to stop it calls HoldConversionRun() (the workers
//        take no further entry meanwhile; the files under way may finish), then
//        StopConversionRun() on Yes or ResumeConversionRun() on No.
//   4. WaitForConversionRun() returns ProgressState.convertedCount once the
//      workers have ended. Every run that was started must be waited for.
// A stop takes effect between files: the files under way are finished, saved
// and, on success, counted. A file that fails is reported with its reason
// through ReportRefusedFile (engine/records/file_faults.h).
#pragma once

#include "engine/output/file_timestamp.h"
#include "engine/run/run_inputs.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

struct ProgressStateRecord {
    int32_t currentIndex = 0;    // 1-based entry the worker has started; 0 before the first
    QString currentFile;         // full path of that entry
    int32_t convertedCount = 0;  // written once, when the last worker has flushed the outputs
    std::atomic<bool> running{false};  // while set, the workers take further entries
};

extern ProgressStateRecord ProgressState;

// Guards ProgressState and the run's shared state: the entries taken, the
// encoded files waiting for their turn, the hold.
extern std::mutex progressMutex;

// The thread procedure of one worker of the started run: converts entries
// while running is set and entries are left. In a command-line debug run it
// writes each file's "Processing: ", "Saving As: " and "OK" / "Not OK" lines
// together through ConsoleLine. Returns 0.
int ConvertWorker();

// The number of processors online that this process may run on; at least 1.
int OnlineProcessors();

// False (and nothing changes) when a run is already under way or not yet
// waited for. workers: how many files may be converted side by side.
// inputs: the run's inputs; without a source (next empty) InputFileList's.
// The run goes on with the worker threads the system could start; when it
// could start none, a caller that may convert (callerMayConvert: it waits for
// the run) has the run converted on its own thread when it waits, any other
// gets false.
bool StartConversionRun(int workers = 1, RunInputs inputs = {}, bool callerMayConvert = false);

// The same for a caller that would only wait: the run's one worker is the
// calling thread, and it converts when WaitForConversionRun() is called. No
// thread is started, so nothing can be read or stopped meanwhile; a stop
// before the wait ends the run before its first file.
bool StartConversionRunHere(RunInputs inputs = {});

// True when the started run has no worker thread: it converts on the
// caller's thread in WaitForConversionRun(), so there is nothing to watch.
bool ConversionRunOnCaller();

struct ProgressSnapshot {
    int32_t currentIndex = 0;  // the entry started last
    QString currentFile;
    int32_t done = 0;          // entries ended, converted or not
    int32_t total = 0;         // entries of the run
    int32_t skipped = 0;       // entries whose output was there and was left as it is
    bool finished = false;     // the workers have ended; WaitForConversionRun will not block
};

// The progress, read under progressMutex.
ProgressSnapshot ReadProgress();

// Blocks until a further file has ended (done differs from seenDone), the
// workers have ended, or the timeout has passed; then the progress.
ProgressSnapshot AwaitProgress(int32_t seenDone, std::chrono::milliseconds timeout);

// Keeps the workers from taking another entry until resumed or stopped.
void HoldConversionRun();
void ResumeConversionRun();

// Clears running under progressMutex and lifts a hold: no further entry is taken.
void StopConversionRun();

// Blocks until the workers have ended (converting the run on this thread
// when it has none), frees what the start acquired, hands the counters
// back to ConversionJob and returns convertedCount.
// Returns it at once when no run is under way.
int32_t WaitForConversionRun();

// The paths of the last file the last run waited for converted; empty when
// it converted none.
struct ConvertedFilePaths {
    QString inputPath;
    QString outputPath;
};
ConvertedFilePaths LastConvertedFile();
