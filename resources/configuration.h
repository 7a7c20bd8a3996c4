// config.ini: every field of Settings, kept between windowed runs.
#pragma once

#include "engine/settings/settings.h"

#include <QString>

// Full path of config.ini; set once in a windowed run only (the preferences
// window saves there too).
extern QString configFilePath;

// Where this user's config.ini lies, composed without creating anything (for
// a command-line run, which neither reads nor writes it).
QString ConfigurationFilePath();

// Reads the file into Settings. A file that cannot be opened gives the windowed
// defaults; a key missing from an existing file gives its load default. Older
// formats are migrated.
void LoadConfiguration(const QString &path);

// Writes all of Settings to the file, replacing it only once the new text is
// complete. False when it cannot be written; the old file is then left as it was.
bool SaveConfiguration(const QString &path);
