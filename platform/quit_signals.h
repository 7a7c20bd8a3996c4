// A termination request from outside (SIGTERM, SIGINT, SIGHUP: the session
// ending, Ctrl+C in the terminal) is turned into a byte on a pipe, so the
// windowed mode can close its window and save its settings as if the user had
// quit, instead of dying on the spot.
#pragma once

// Installs the handlers (once); later calls do nothing.
void CatchQuitSignals();

// The pipe's read end, readable once a request has arrived; -1 before
// CatchQuitSignals.
int QuitSignalDescriptor();
