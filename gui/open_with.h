// "Open with": the file the program was started with, and the files that
// later starts hand over while the window is open.
#pragma once

#include <QString>

// The file to open once the main window is finished; "" for none.
void SetStartFile(const QString &path);

// After the finishing steps: the start file becomes the input (as
// AddInputFile takes it), then ListenForHandedOverFiles.
void OpenStartFileAndListen();

// Listens for handed-over files, each taken as a drop once no other window
// or request holds the main window. The event loop reads each connection as
// its bytes arrive, never waiting on one, so the window answers at once
// whatever a client does; a connection gets a short deadline, and only a few
// are read side by side. The listening ends when the application quits.
void ListenForHandedOverFiles();

// Drops every open connection and stops listening; the socket file goes.
void StopListeningForHandedOverFiles();

// Takes a handed-over path as a drop when the main window is free for it;
// otherwise keeps it and tries again shortly.
void DeliverHandedOverFile(const QString &path);
