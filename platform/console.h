// The terminal the program was started from: UTF-8 lines ending in "\n",
// error lines on standard error, everything else on standard output.
#pragma once

#include <QString>

// One line on standard output.
void ConsolePrint(const QString &line);

// One line on standard error.
void ConsoleError(const QString &line);

// Sets the terminal's title; only when standard output is a terminal.
void SetConsoleTitle(const QString &title);

// Waits for one key press; returns at once unless standard input is a terminal.
void WaitForKeyPress();

// Flushes both streams before the process ends.
void ReleaseConsole();
