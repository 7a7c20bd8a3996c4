// The console conversion of the files named on the command line.
#pragma once

enum class RunOutcome {
    Converted,    // every named input was converted
    Failed,       // an "Error: " line, "Conversion stopped", or some file not converted
    Interrupted,  // stopped by an interrupt; the files under way were finished
};

// Validates the parsed settings, queues the inputs, runs the workers and
// prints the outcome.
RunOutcome CommandLineRun(bool quiet);

// The four banner lines printed before a run.
void PrintBanner();
