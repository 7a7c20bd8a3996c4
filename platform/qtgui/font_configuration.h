// The font configuration (fontconfig's files and its list of installed
// fonts) takes about as long to read as the rest of the window's start; it is
// read on a thread of its own while the start goes on, and the first text
// the window measures finds it ready.
#pragma once

// Starts reading it; does nothing when it is read or being read.
void StartReadingFontConfiguration();

// Once the GUI application object exists: the thread then also fills Qt's
// font database with the installed fonts.
void FontDatabaseMayBeFilled();

// Returns once it is read; at once when reading never started. Call it
// before the first font is used, so that Qt never reads it a second time.
void AwaitFontConfiguration();
