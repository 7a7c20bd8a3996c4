// Size of the primary desktop, read when asked. Tests may inject a size.
#pragma once

#include <cstdint>

struct DesktopSize {
    int32_t width = 0;
    int32_t height = 0;
};

using DesktopSizeProvider = DesktopSize (*)();

// The injected size when there is one, else the screen query registered by
// whoever created a GUI application, else 0 x 0 (a headless command-line run
// has no desktop).
DesktopSize PrimaryDesktopSize();

// Registers the real screen query; the GUI application's creator calls it.
void SetScreenSizeQuery(DesktopSizeProvider query);

// Replaces the desktop query; pass nullptr to restore the real one.
void SetDesktopSizeProvider(DesktopSizeProvider provider);
