// The primary screen's size, for PrimaryDesktopSize (platform/desktop.h).
#pragma once

#include "platform/desktop.h"

// The size of the GUI application's primary screen; 0 x 0 without a GUI
// application or a screen.
DesktopSize ScreenDesktopSize();
