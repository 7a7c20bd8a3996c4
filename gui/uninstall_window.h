// The uninstall window shown instead of the program for the "-u" switch:
// offers to open the product's uninstall page in the browser.
#pragma once

class QDialog;

// Builds the window (centred on the screen, no owner, the box ticked).
QDialog *NewUninstallWindow();

// Shows the window and waits until Next or the close box ends it; Next with
// the box ticked opens the uninstall page first.
void RunUninstallDialog();

// For "-u": a QApplication on the desktop's platform (without a display the
// process ends with an "Error: " line), then the window. The caller ends the
// process.
void RunUninstallWindow();
