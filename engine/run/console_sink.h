// The engine never prints: its debug lines go to one sink that the front
// door installs (the command line's console in a debug run).
#pragma once

#include <QString>

using ConsoleSink = void (*)(const QString &line);

// nullptr drops the lines.
void SetConsoleSink(ConsoleSink sink);

// Hands one line (without its line end) to the sink, if any.
void ConsoleLine(const QString &line);
