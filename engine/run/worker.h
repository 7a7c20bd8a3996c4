// The conversion workers: background threads that walk a run's inputs
// (engine/run/run_inputs.h), convert each entry, advance the run's counters
// after each success and apply the file-date policy to the output.
//
// A front door builds a RunRequest (engine/run/run_request.h) and starts one
// run from it; the run object it gets back owns everything the run holds:
// the request's settings and job as the run's record (engine/records/
// run_record.h), which every stage is handed, the inputs, the worker
// threads, the progress and the lock that guards it. Each worker converts in
// a file record of its own, so nothing the caller changes during the run
// reaches it. Workers load, convert and encode files side by side; each
// output is then named and committed in input order, so the names and the
// counters (%n%, %rnd%) are those of a run that converts one file at a time.
// No worker waits for its turn: an encoded file joins the run's queue, and
// whichever worker finds the next turn's file ready commits every ready one
// in order before it takes new work. Workers run at most a few files per
// worker ahead of the commit, so the queue stays bounded.
// A watermark text that shows %n% or %rnd% makes the run take one file at a
// time. The result hands back where the counters go on (fileCounter,
// randomNumber) and the paths of the last file converted.
//
// Starting a run (both front doors):
//   1. Fill a RunRequest: the settings copy, the job (outputFolder ending in
//      "/", or empty to put each output beside its input; conversionType,
//      formatId, outputBpp, autoBpp, saveFlags), the inputs, the sinks.
//   2. StartConversionRun(request). It measures the bitmap budget anew and
//      starts the workers: never more than there are entries or than the
//      budget affords threads for, one when a watermark text shows the
//      counters. For a text watermark it loads the watermark font unless the
//      caller already has, and then frees it when the run is waited for; a
//      font the caller loaded stays the caller's to free.
//   3. While it runs, either
//      - the command line calls WaitForConversionRun(), which blocks (or
//        AwaitProgress() until the run has finished), or
//      - the window polls ReadProgress() (every 15 ms) until `finished`; to
//        ask the user whether to stop it calls HoldConversionRun() (the workers
//        take no further entry meanwhile; the files under way may finish), then
//        StopConversionRun() on Yes or ResumeConversionRun() on No.
//   4. WaitForConversionRun() returns the result once the workers have ended.
//      A run that is let go unwaited is stopped and waited for.
// A stop takes effect between files: the files under way are finished, saved
// and, on success, counted. A file that fails is handed, with its reason, to
// the request's refusedFile.
#pragma once

#include "engine/run/run_request.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

// The progress a run's workers share with its starter, guarded by the run's
// progressMutex.
struct ProgressStateRecord {
    int32_t currentIndex = 0;    // 1-based entry the worker has started; 0 before the first
    QString currentFile;         // full path of that entry
    int32_t convertedCount = 0;  // written once, when the last worker has flushed the outputs
    std::atomic<bool> running{false};  // while set, the workers take further entries
};

// One started run; its parts are the worker's own (engine/run/worker.cpp).
struct ConversionRun;

// Letting a run go stops it, waits for it and frees it.
struct ConversionRunEnd {
    void operator()(ConversionRun *run) const;
};
using ConversionRunHandle = std::unique_ptr<ConversionRun, ConversionRunEnd>;

// The thread procedure of one worker of the run: converts entries while
// running is set and entries are left. In a command-line debug run it writes
// each file's "Processing: ", "Saving As: " and "OK" / "Not OK" lines together
// through the request's consoleLine. Returns 0.
int ConvertWorker(ConversionRun &run);

// The number of processors online that this process may run on; at least 1.
int OnlineProcessors();

// Starts a run of the request with up to request.workers worker threads;
// null (and nothing changes) when another run of this process is still open,
// since the bitmap budget and the watermark font are the process's. The run
// goes on with the worker threads the system could start; when it could
// start none, a caller that may convert (callerMayConvert: it waits for the
// run) has the run converted on its own thread when it waits, any other
// gets null.
ConversionRunHandle StartConversionRun(RunRequest request, bool callerMayConvert = false);

// The same for a caller that would only wait: the run's one worker is the
// calling thread, and it converts when WaitForConversionRun() is called. No
// thread is started, so nothing can be read or stopped meanwhile; a stop
// before the wait ends the run before its first file.
ConversionRunHandle StartConversionRunHere(RunRequest request);

// True when the run has no worker thread: it converts on the caller's thread
// in WaitForConversionRun(), so there is nothing to watch.
bool ConversionRunOnCaller(const ConversionRun &run);

struct ProgressSnapshot {
    int32_t currentIndex = 0;  // the entry started last
    QString currentFile;
    int32_t done = 0;          // entries ended, converted or not
    int32_t total = 0;         // entries of the run
    int32_t skipped = 0;       // entries whose output was there and was left as it is
    bool finished = false;     // the workers have ended; WaitForConversionRun will not block
};

// The progress, read under the run's progressMutex.
ProgressSnapshot ReadProgress(ConversionRun &run);

// Blocks until a further file has ended (done differs from seenDone), the
// workers have ended, or the timeout has passed; then the progress.
ProgressSnapshot AwaitProgress(ConversionRun &run, int32_t seenDone, std::chrono::milliseconds timeout);

// Keeps the workers from taking another entry until resumed or stopped.
void HoldConversionRun(ConversionRun &run);
void ResumeConversionRun(ConversionRun &run);

// Clears running under progressMutex and lifts a hold: no further entry is taken.
void StopConversionRun(ConversionRun &run);

struct ConversionRunResult {
    int32_t convertedCount = 0;  // files converted, those left as they were included
    int32_t skipped = 0;         // files whose output was there and was left as it is
    int32_t fileCounter = 0;     // %n% of the file after the last one converted
    int32_t randomNumber = 0;    // %rnd% likewise
    QString inputPath;           // the last file converted and its output; empty when none was
    QString outputPath;
};

// Blocks until the workers have ended (converting the run on this thread
// when it has none), frees what the start acquired and returns the result.
// Once waited for, it returns the same result at once.
ConversionRunResult WaitForConversionRun(ConversionRun &run);
