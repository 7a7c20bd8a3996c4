// What the window keeps about its job besides the run it prepares: the input
// field's file as the last Convert took it, and the flags that pass between
// the preferences window and the main window.
#pragma once

#include <QString>
#include <cstdint>

struct WindowJobRecord {
    QString inputPath;                 // the input field's file; cleared when a file is chosen anew
    int32_t rebuildRequest = 0;        // 1: menus and pictures anew, 2: the toolbar anew, after the preferences
    int8_t preferencesStartPage = 0;   // the page the preferences window opens on next
};

extern WindowJobRecord WindowJob;

// Back to the values of a new job (the New command).
void ResetWindowJob();
