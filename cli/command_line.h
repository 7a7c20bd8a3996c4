// The command-line front door.
#pragma once

#include "cli/first_switches.h"

#include <QStringList>

enum ExitCode : int {
    ExitSuccess = 0,     // converted, help, version
    ExitFailure = 1,     // a validation error, "Conversion stopped", a file not converted
    ExitParseError = 2,  // the arguments or the profile could not be read
    ExitInterrupted = 128,  // plus the signal that stopped the run: 130 Ctrl+C, 143 SIGTERM, 129 SIGHUP
};

// Decides between the two modes. Returns only when the windowed mode is to
// start; on every other path it ends the process with the run's exit code.
void CommandLineEntry(const QStringList &arguments);
