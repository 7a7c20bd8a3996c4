/*
 * Sets an output file's modification time from the run's settings. The switch fills the second
 * timespec, and an unreadable input, an out-of-range custom time or another code returns before
 * the file is touched.
 */
#include "engine/output/file_timestamp.h"

#include "platform/file_names.h"
#include "platform/local_time.h"

#include <fcntl.h>
#include <sys/stat.h>

bool CustomTimestampRepresentable(int64_t localSeconds)
{
    return localSeconds >= EarliestCustomTimestamp && localSeconds <= LatestCustomTimestamp;
}

void ApplyFileTimestamp(const QString &inputPath, const QString &outputPath, const RunRecord &run)
{
    timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;  // access time stays as it is
    switch (run.settings.AdvancedSettings.fileTimestamp) {
    case FileTimestamp::Original: {
        struct stat input {};
        if (stat(PathBytes(inputPath).constData(), &input) != 0)
            return;
        times[1] = input.st_mtim;
        break;
    }
    case FileTimestamp::Custom:
        if (!CustomTimestampRepresentable(run.settings.AdvancedSettings.customTimestamp))
            return;
        // The setting counts seconds on the local clock, while utimensat takes seconds since the
        // UTC epoch, hence the conversion.
        times[1].tv_sec =
            time_t(FromLocalSeconds(run.settings.AdvancedSettings.customTimestamp).toSecsSinceEpoch());
        break;
    default:
        return;
    }
    utimensat(AT_FDCWD, PathBytes(outputPath).constData(), times, 0);
}
