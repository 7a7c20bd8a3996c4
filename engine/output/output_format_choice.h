// The output format of a job: its FreeImage id, depth and save flags, read
// from the settings for an output extension.
#pragma once
#include "engine/records/job_record.h"
#include "engine/settings/settings.h"

// Sets the job's formatId, outputBpp, saveFlags, jpegOptions and autoBpp for
// an output extension (one of OutputExtensions; callers refuse any other
// before calling), read from the settings, as a front door does before it
// starts a run; no stage calls it.
void PrepareOutputFormat(const QString &extension, const SettingsRecord &settings, RunJobRecord &job);
