/*
 * Forwards each line synchronously, on the caller's thread, to the installed sink.
 */
#include "engine/run/console_sink.h"

namespace {
ConsoleSink currentSink = nullptr;
} // namespace

void SetConsoleSink(ConsoleSink sink)
{
    currentSink = sink;
}

void ConsoleLine(const QString &line)
{
    if (currentSink)
        currentSink(line);
}
