// The progress dialog (window 3): starts the run of the request the Convert
// action built, shows the file under way and the result, and lets the user
// stop the run.
#pragma once

#include "engine/run/run_request.h"

#include <QString>

// Runs the dialog until the user closes it after the run has ended; the
// window's job then goes on with the counters where the run left them.
void ProgressDialog(RunRequest request);

// The stop question, with the warning icon; true for Yes.
bool AskBreakConversion();

// The text itself when it has at most n characters, else its first and last
// (n - 3) / 2 characters around "...".
QString ShortenMiddle(const QString &text, int n);

// A termination request while the dialog is open: the run is stopped and the
// dialog closes when it has ended, then the main window quits. False when no
// dialog is open.
bool RequestProgressDialogQuit();

// True while a conversion run's dialog is open, from the run's start until
// the dialog closes after it has ended.
bool ConversionRunOpen();

// The open dialog, for tests that read and answer it; null when none is open.
class QDialog;
QDialog *OpenProgressDialog();

// The progress of the open dialog's run, for the same tests; finished when
// no run is under way.
struct ProgressSnapshot;
ProgressSnapshot OpenRunProgress();
