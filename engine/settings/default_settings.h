// The two default sets of the settings record.
#pragma once

#include "engine/settings/settings.h"

// Sets every field to its default (settings_catalogue.h gives each one); the
// command-line set differs only in keepAspectRatio (0 instead of 1). "now"
// and the desktop size are read here.
void LoadDefaultSettings(bool commandLineMode);

// The same set as a record of its own, leaving Settings as it is.
SettingsRecord DefaultSettings(bool commandLineMode);
