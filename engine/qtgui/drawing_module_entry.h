// The drawing module's table (engine/stages/gui_module.h): the drawing stages,
// the fonts and the GUI application, on QtGui alone; the windows' entries
// stay empty.
#pragma once

#include "engine/stages/gui_module.h"

// The table filled with this build's drawing pieces; the windowed module's
// table starts from it.
const GuiModuleTable *DrawingModuleEntries();

// The drawing module's exported entry, looked up by name when it is loaded.
extern "C" __attribute__((visibility("default"))) const GuiModuleTable *MorvaleDrawingModule();
