// "Open with": the file the program was started with, and the files that
// later starts hand over while the window is open.
#pragma once

#include <QString>

// The file to open once the main window is finished; "" for none.
void SetStartFile(const QString &path);

// After the finishing steps: the start file becomes the input (as
// AddInputFile takes it), then the window listens for handed-over files,
// each taken as a drop once no other window or request holds the main
// window. The listening ends with the process.
void OpenStartFileAndListen();

// Takes a handed-over path as a drop when the main window is free for it;
// otherwise keeps it and tries again shortly.
void DeliverHandedOverFile(const QString &path);
