// The Convert command: checks the input, the output folder and the settings
// that can make a conversion impossible, prepares the job, builds the run's
// request from it and runs the progress dialog over that.
#pragma once

void ConvertAction();
