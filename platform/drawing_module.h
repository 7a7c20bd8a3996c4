// Everything that needs QtGui (drawing, fonts, the GUI application, the
// windows' pictures) lives in one shared module, libmorvale-drawing.so, so a
// plain conversion starts without QtGui and its libraries. The module is
// loaded on first need and reached only through this table.
#pragma once

#include "platform/desktop.h"

#include <FreeImage.h>
#include <QString>
#include <QStringList>
#include <cstdint>

struct DrawingModuleTable {
    uint32_t version;   // DrawingModuleVersion of the build that filled it
    uint32_t size;      // sizeof(DrawingModuleTable) of that build
    bool (*ensureGuiApplication)();
    DesktopSize (*screenDesktopSize)();
    FIBITMAP *(*frameStage)(FIBITMAP *bitmap, int W, int H);
    FIBITMAP *(*watermarkStage)(FIBITMAP *bitmap, int W, int H);
    bool (*loadWatermarkFont)();
    void (*freeWatermarkFont)();
    bool (*watermarkFontLoaded)();
    void (*loadBuiltinImages)();
    void (*scanThemes)();   // the default theme folders
    void (*loadThemeImages)(bool buttons, bool menuIcons, bool toolbarIcons);
};

inline constexpr uint32_t DrawingModuleVersion = 1;
inline constexpr char DrawingModuleFileName[] = "libmorvale-drawing.so";
// The module's one exported function: returns its table.
inline constexpr char DrawingModuleEntryName[] = "MorvaleDrawingModule";
using DrawingModuleEntry = const DrawingModuleTable *(*)();

// Where the module is looked for, in order: beside the executable, then the
// installed "../lib/morvale/". Never the working folder or the environment.
QStringList DrawingModuleCandidates(const QString &programFolder);

// The table, loading the module on the first call (from any thread); null
// when it cannot be loaded, for the rest of the process.
const DrawingModuleTable *DrawingModule();

// The table when the module is already loaded (or registered); never loads it.
const DrawingModuleTable *LoadedDrawingModule();

// Why the module could not be loaded; empty when it was or was not tried.
QString DrawingModuleError();

// Makes DrawingModule() return this table without loading anything: for
// programs that link the drawing pieces themselves (the test suites).
void RegisterDrawingModule(const DrawingModuleTable *table);
