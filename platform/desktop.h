// Size of the primary desktop, read when asked. Tests may inject a size.
#pragma once

#include <cstdint>

struct DesktopSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The primary screen's size when a GUI application with a screen exists,
// otherwise 0 x 0 (a headless command-line run has no desktop).
DesktopSize PrimaryDesktopSize();

// Replaces the desktop query; pass nullptr to restore the real one.
using DesktopSizeProvider = DesktopSize (*)();
void SetDesktopSizeProvider(DesktopSizeProvider provider);
