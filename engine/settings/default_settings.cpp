/*
 * Builds a fresh settings record by giving ApplyDefaults the mode, the current time and the
 * primary desktop's size, and either returns it or puts it in place of Settings.
 */
#include "engine/settings/default_settings.h"

#include "engine/settings/settings.h"
#include "engine/settings/settings_catalogue.h"
#include "platform/desktop.h"
#include "platform/local_time.h"

void LoadDefaultSettings(bool commandLineMode)
{
    Settings = DefaultSettings(commandLineMode);
}

SettingsRecord DefaultSettings(bool commandLineMode)
{
    const DesktopSize desktop = PrimaryDesktopSize();
    SettingsRecord defaults;
    ApplyDefaults(defaults, commandLineMode, NowLocalSeconds(), desktop.width, desktop.height);
    return defaults;
}
