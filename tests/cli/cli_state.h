// Fresh process-wide records for the command-line unit tests.
#pragma once

#include "engine/default_settings.h"
#include "engine/formats.h"
#include "engine/settings.h"
#include "resources/language.h"

inline void FreshCommandLineState()
{
    CreateProductLists();
    BuildInputFormatMap();
    BuildFormatTable();
    ResetConversionJob();
    ConversionJob.runMode.clear();  // not part of the job reset
    LoadDefaultSettings(true);
    BuildLanguageTable();
}
