#include "cli/run_progress.h"

#include "engine/run/worker.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iterator>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

// Ctrl+C, and what `kill`, `timeout`, systemd and a closing terminal send:
// each stops the run the same way.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t interruptSeen = 0;  // the signal that stopped the run; 0 before one

void OnInterrupt(int signalNumber)
{
    if (interruptSeen == 0)
        interruptSeen = signalNumber;
    // The next one ends the process as it would without a run.
    for (const int stop : kStopSignals)
        std::signal(stop, SIG_DFL);
}

std::mutex lineMutex;
bool lineShown = false;  // the progress line is on the terminal
QString lastLine;

void EraseLine()
{
    if (lineShown)
        std::fputs("\r\x1b[K", stderr);
    lineShown = false;
}

void ShowLine(const QString &line)
{
    EraseLine();
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    lineShown = true;
    lastLine = line;
}

QString Duration(double seconds)
{
    const qint64 whole = qint64(seconds + 0.5);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString ProgressText(const ProgressSnapshot &progress, double elapsed)
{
    QString text = QStringLiteral("%1/%2").arg(progress.done).arg(progress.total);
    if (progress.done > 0 && elapsed > 0) {
        const double rate = progress.done / elapsed;
        text += QStringLiteral("  %1 files/s  %2 left")
                    .arg(rate, 0, 'f', 1)
                    .arg(Duration((progress.total - progress.done) / rate));
    }
    return text;
}

struct sigaction previousActions[std::size(kStopSignals)] {};

} // namespace

void CatchInterrupts()
{
    interruptSeen = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int stop : kStopSignals)
        sigaddset(&action.sa_mask, stop);
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &action, &previousActions[i]);
}

bool Interrupted()
{
    return interruptSeen != 0;
}

int InterruptSignal()
{
    return interruptSeen;
}

void ReleaseInterrupts()
{
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &previousActions[i], nullptr);
}

RunResult WatchConversionRun(ConversionRun &run, bool live)
{
    live = live && isatty(STDERR_FILENO);

    // Woken as each file ends and when the run ends; the timeout redraws the
    // live line (its rate and time left move) and notices an interrupt.
    const auto lookAgain = std::chrono::milliseconds(live ? 100 : 20);
    const auto started = std::chrono::steady_clock::now();
    bool stopped = false;
    for (ProgressSnapshot progress = ReadProgress(run); !progress.finished;
         progress = AwaitProgress(run, progress.done, lookAgain)) {
        if (interruptSeen && !stopped) {
            StopConversionRun(run);
            stopped = true;
        }
        if (live) {
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
            std::lock_guard lock(lineMutex);
            ShowLine(ProgressText(progress, elapsed.count()));
        }
    }
    const ConversionRunResult ended = WaitForConversionRun(run);
    RunResult result;
    result.converted = ended.convertedCount;
    result.skipped = ended.skipped;
    result.interrupted = interruptSeen != 0;
    std::lock_guard lock(lineMutex);
    EraseLine();
    std::fflush(stderr);
    return result;
}

void RunProgressLine(const std::function<void()> &write)
{
    std::lock_guard lock(lineMutex);
    const bool redraw = lineShown;
    EraseLine();
    write();
    if (redraw)
        ShowLine(lastLine);
}
