// The conversion worker: a background thread that walks InputFileList,
// converts each entry with ConvertOneFile, advances the job's counters after
// each success and applies the file-date policy to the output.
//
// Starting a run (both front doors):
//   1. Fill InputFileList and prepare ConversionJob (outputFolder ending in
//      "/", conversionType, formatId, outputBpp, autoBpp, saveFlags).
//   2. StartConversionRun(). It resets ProgressState, sets running and starts
//      the worker thread. For a text watermark it loads the watermark font
//      unless the caller already has, and then frees it when the run is waited
//      for; a font the caller loaded stays the caller's to free.
//   3. While it runs, either
//      - the command line calls WaitForConversionRun(), which blocks, or
//      - the window polls ReadProgress() (every 15 ms) until `finished`; to
//        ask the user whether to stop it calls HoldConversionRun() (the worker
//        takes no further entry meanwhile; the file under way may finish), then
//        StopConversionRun() on Yes or ResumeConversionRun() on No.
//   4. WaitForConversionRun() returns ProgressState.convertedCount once the
//      thread has ended. Every run that was started must be waited for.
// A stop takes effect between files: the file under way is finished, saved
// and, on success, counted. Settings, ConversionJob and InputFileList are
// used by the worker without a lock; nothing else may touch them during a run.
#pragma once

#include "engine/file_timestamp.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>

struct ProgressStateRecord {
    int32_t currentIndex = 0;    // 1-based entry the worker has started; 0 before the first
    QString currentFile;         // full path of that entry
    int32_t convertedCount = 0;  // written once, when the worker ends
    std::atomic<bool> running{false};  // while set, the worker takes the next entry
};

extern ProgressStateRecord ProgressState;

// Guards ProgressState; the only lock taken during a run.
extern std::mutex progressMutex;

// The thread procedure: converts every entry of InputFileList while running
// is set. In a command-line debug run it writes "Processing: ", "Saving As: "
// and "OK" / "Not OK" lines through ConsoleLine. Returns 0.
int ConvertWorker();

// False (and nothing changes) when a run is already under way or not yet waited for.
bool StartConversionRun();

struct ProgressSnapshot {
    int32_t currentIndex = 0;
    QString currentFile;
    bool finished = false;  // the worker has ended; WaitForConversionRun will not block
};

// The progress, read under progressMutex.
ProgressSnapshot ReadProgress();

// Keeps the worker from taking another entry until resumed or stopped.
void HoldConversionRun();
void ResumeConversionRun();

// Clears running under progressMutex and lifts a hold: no further entry is taken.
void StopConversionRun();

// Blocks until the worker has ended, frees what the start acquired and
// returns convertedCount. Returns it at once when no run is under way.
int32_t WaitForConversionRun();
