// The command-line front door.
#pragma once

#include <QStringList>

// Decides between the two modes. Returns only when the windowed mode is to
// start; on every other path it ends the process with the run's exit code.
void CommandLineEntry(const QStringList &arguments);
