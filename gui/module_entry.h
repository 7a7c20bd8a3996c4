// The module's table of functions (engine/stages/gui_module.h).
#pragma once

#include "engine/stages/gui_module.h"

// The table filled with this build's pieces; programs that link the pieces
// directly pass it to RegisterGuiModule.
const GuiModuleTable *GuiModuleEntries();

// The module's exported entry, looked up by name when it is loaded.
extern "C" __attribute__((visibility("default"))) const GuiModuleTable *MorvaleGuiModule();
