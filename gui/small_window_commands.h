// The main window's commands that open the small windows.
#pragma once

// Hands the main window's commands their actions: converter search, the
// update checks and the About window.
void RegisterSmallWindows();
