// The progress dialog (window 3): runs the conversion worker over
// InputFileList, shows the file under way and the result, and lets the user
// stop the run.
#pragma once

#include <QString>

// Runs the dialog until the user closes it after the run has ended.
void ProgressDialog();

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
