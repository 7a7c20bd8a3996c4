// Fresh process-wide records for the command-line unit tests.
#pragma once

#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "resources/language.h"

inline void FreshCommandLineState()
{
    ResetConversionJob();
    ConversionJob.runMode.clear();  // not part of the job reset
    LoadDefaultSettings(true);
    BuildLanguageTable();
}
