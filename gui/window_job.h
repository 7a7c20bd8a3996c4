// What the window keeps about its job besides the run it prepares: its list
// of input files, the input field's file as the last Convert took it, and the
// flags that pass between the preferences window and the main window.
#pragma once

#include "engine/records/input_file_list.h"

#include <QString>
#include <cstdint>

struct WindowJobRecord {
    QString inputPath;                 // the input field's file; cleared when a file is chosen anew
    int32_t rebuildRequest = 0;        // 1: menus and pictures anew, 2: the toolbar anew, after the preferences
    int8_t preferencesStartPage = 0;   // the page the preferences window opens on next
};

extern WindowJobRecord WindowJob;

// The window's input: at most one file, which the Convert command makes the
// run's one input.
extern InputFileMap InputFileList;

// Back to the values of a new job (the New command); the list is emptied.
void ResetWindowJob();

// Makes path the one entry of InputFileList, as engine/run/input_queue.h
// queues it, and hands it to the handler the main window registered, which
// shows it; true when queued.
bool AddInputFile(const QString &path);

using InputFileShownHandler = void (*)(const QString &path);
void SetInputFileShownHandler(InputFileShownHandler handler);
