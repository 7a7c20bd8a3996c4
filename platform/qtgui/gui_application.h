// Fonts and text drawing need a Qt GUI application object.
#pragma once

// Creates an offscreen QGuiApplication when no application object exists yet,
// so no display is ever needed. Call it on the main thread, before any thread
// draws text. True when a GUI application is available afterwards (false only
// when another kind of application object was created first). Registers the
// screen query of PrimaryDesktopSize (platform/desktop.h).
bool EnsureGuiApplication();

// The same for a caller that loads a font next: when the application starts
// here, the font configuration is read on a thread of its own beside it
// (platform/qtgui/font_configuration.h).
bool EnsureFontApplication();
