// Program entry and lifecycle: start-up order, single-instance lock, the
// hand-off to the command line or the windowed mode, and the shutdown order.
#pragma once

#include <QString>

// Full path of config.ini; set once in a windowed run only.
extern QString configFilePath;

// Never returns.
[[noreturn]] void ProgramEntry(int argc, char **argv);
