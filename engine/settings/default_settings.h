// The two default sets of the settings record, applied to Settings.
#pragma once

// Sets every field to its default (settings_catalogue.h gives each one); the
// command-line set differs only in keepAspectRatio (0 instead of 1). "now"
// and the desktop size are read here.
void LoadDefaultSettings(bool commandLineMode);
