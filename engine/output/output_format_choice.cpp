/*
 * Looks the extension up in the format table and fills the job's output fields from that row and
 * the settings.
 */
#include "engine/output/output_format_choice.h"

#include "engine/output/saving.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings_catalogue.h"

void PrepareOutputFormat(const QString &extension, const SettingsRecord &settings, RunJobRecord &job)
{
    const FormatTableEntry &row = FormatTable().at(extension);
    job.formatId = row.formatId;
    job.outputBpp = int32_t(ReadIntegerSetting(*row.bppSetting, settings));
    job.saveFlags = SaveFlags(extension, settings);
    job.jpegOptions = JpegOptionsOf(settings.OutputSettings);
    // Relies on outputBpp set above: 0 turns autoBpp on, 24 leaves it off.
    job.autoBpp = job.outputBpp == 0 ? 1 : 0;
}
