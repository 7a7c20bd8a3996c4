// One conversion with the command-line defaults, set up the way a starter
// prepares a job and run the way the worker runs an entry.
//   pipeline_bench IN.tga OUTPUT_FOLDER/
//   pipeline_bench -f      prepares the job, prints its save flags and ends
//                          (the start-up cost without a conversion)
#include "engine/output/output_format_choice.h"
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/run/pipeline.h"
#include "engine/records/run_record.h"
#include "engine/settings/settings.h"

#include <FreeImage.h>
#include <QString>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    FreeImage_Initialise(FALSE);
    ResetConversionJob();
    LoadDefaultSettings(true);
    PrepareOutputFormat(QStringLiteral("jpg"), Settings, ConversionJob);
    ConversionJob.conversionType = QStringLiteral("jpg");
    if (argc == 2 && std::strcmp(argv[1], "-f") == 0) {
        std::printf("%d\n", ConversionJob.saveFlags);
        return 0;
    }
    if (argc != 3)
        return 2;
    ConversionJob.outputFolder = QString::fromLocal8Bit(argv[2]);
    const RunRecord run = RunRecord{Settings, ConversionJob, nullptr, nullptr};
    FileJobRecord job = FirstFileJob(run.job, QString::fromLocal8Bit(argv[1]));
    const bool converted = ConvertOneFile(run, job) == FileFault::None;
    FreeImage_DeInitialise();
    return converted ? 0 : 1;
}
