// The console conversion of the one input file named on the command line.
#pragma once

// Validates the parsed settings, queues the input, runs the worker and prints
// the outcome. True when the file was converted; false after an "Error: "
// line or "Conversion stopped".
bool CommandLineRun(bool quiet);

// The four banner lines printed before a run.
void PrintBanner();
