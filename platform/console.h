// The terminal the program was started from: UTF-8 lines ending in "\n",
// error lines on standard error, everything else on standard output.
#pragma once

#include <QString>

// A path (or any text from outside) as a line may show it: unchanged unless
// it holds a control character (a newline, an escape, DEL, a C1 control) or
// a byte that is not UTF-8 (platform/file_names.h); then quoted as ls quotes
// such names, printable runs between single quotes and each control
// character or byte as $'\n' or $'\ooo', so a name can neither break a line
// nor forge one nor steer the terminal.
QString PrintablePath(const QString &path);

// One line on standard output, or on standard error once standard output
// carries data.
void ConsolePrint(const QString &line);

// From here on standard output carries nothing but the data a run writes
// there: ConsolePrint's lines go to standard error, and no title is set.
void KeepStandardOutputForData();

// One line on standard error.
void ConsoleError(const QString &line);

// Does nothing unless standard output is a terminal.
void SetConsoleTitle(const QString &title);

// Waits for one key press; returns at once unless standard input is a terminal.
void WaitForKeyPress();

// Flushes both streams before the process ends.
void ReleaseConsole();

// The last stop of an allocation failure nothing else caught (at the entry
// and at each thread's start): "Error: Out of memory" on standard error and
// exit code 1, instead of an abort. Nothing of an unfinished output remains,
// since outputs have no name until they are complete.
[[noreturn]] void EndOutOfMemory();
