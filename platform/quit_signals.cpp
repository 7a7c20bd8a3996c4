/*
 * Installs one handler for three signals; it only calls write, which is async-signal-safe.
 */
#include "platform/quit_signals.h"

#include <csignal>
#include <initializer_list>

#include <fcntl.h>
#include <unistd.h>

namespace {

int quitPipe[2] = {-1, -1};

void OnQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(quitPipe[1], &byte, 1);
}

} // namespace

void CatchQuitSignals()
{
    // The pipe must exist before the handlers that write to it. Being non-blocking, a full pipe
    // cannot stall the handler.
    if (quitPipe[0] >= 0 || pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signalNumber, &action, nullptr);
}

int QuitSignalDescriptor()
{
    return quitPipe[0];
}
