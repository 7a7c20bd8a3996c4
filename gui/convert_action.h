// The Convert command: checks the input, the output folder and the settings
// that can make a conversion impossible, prepares the job and runs the
// progress dialog.
#pragma once

void ConvertAction();
