// The preview window: the Input File converted with the current settings (the
// preferences window's edits while it is open), encoded as the output would
// be and decoded back, beside the unchanged input. It is not modal and
// follows every change; the pictures are made on the preview's render thread.
#pragma once

#include <QImage>
#include <QString>

class QWidget;

// The Preview command: opens the window, or raises the open one. Refused
// while a conversion is under way.
void OpenPreviewWindow();

// Hands the Preview command its action.
void RegisterPreviewWindow();

// The open window, or null.
QWidget *PreviewWindow();

// Renders again from the current input and values; nothing while closed.
void RefreshPreview();

// Closes the window (its place is stored first) at once; a render under way
// ends unseen.
void ClosePreviewWindow();

// PreviewSettings from the open window's place and outer size; nothing
// while it is closed.
void StorePreviewPlacement();

// What the window shows, for tests and the benchmark.
struct PreviewShown {
    QImage after;        // the decoded output at 1:1 (decoded for the caller when the
                         // window holds none); null while rendering or failed
    QImage before;       // the input as loaded
    bool hasAfter = false;  // an output is shown
    bool wholeHeld = false; // the window holds the output decoded whole
    bool draft = false;     // a draft stands for the output being made
    QString message;     // the reason when there is no picture, else empty
    QString facts;       // the facts line under the picture
    bool busy = false;   // a render is under way
    bool oneToOne = false;
    bool showingBefore = false;
    int repaints = 0;    // the picture area's paints so far
    int shownAt = 0;     // the paints before the newest result was shown; a later one shows it
    int shownPictures = 0;  // the drafts and outputs shown so far
};
// withPictures false leaves after and before null and decodes nothing.
PreviewShown ShownPreview(bool withPictures = true);

// The controls, for tests: the zoom and before/after buttons and the
// picture area.
struct PreviewControls {
    QWidget *fitButton = nullptr;
    QWidget *actualSizeButton = nullptr;
    QWidget *originalButton = nullptr;
    QWidget *busy = nullptr;
    QWidget *facts = nullptr;
    QWidget *view = nullptr;  // the scroll area
    QWidget *viewport = nullptr;
};
PreviewControls PreviewWindowControls();
