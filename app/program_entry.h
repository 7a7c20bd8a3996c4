// Program entry and lifecycle: start-up order, single-instance lock, the
// hand-off to the command line or the windowed mode, and the shutdown order.
#pragma once

#include <QString>

// Never returns.
[[noreturn]] void ProgramEntry(int argc, char **argv);
