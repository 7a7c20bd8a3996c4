// The drawing module's table of functions (platform/drawing_module.h).
#pragma once

#include "platform/drawing_module.h"

// The table filled with this build's drawing pieces; programs that link the
// pieces directly pass it to RegisterDrawingModule.
const DrawingModuleTable *DrawingModuleEntries();

// The module's exported entry, looked up by name when it is loaded.
extern "C" __attribute__((visibility("default"))) const DrawingModuleTable *MorvaleDrawingModule();
