// Feeds arbitrary text to the filename mask and the watermark text: the
// input is split at its first two line feeds into a mask, an input file name
// (at most 255 bytes, as on disk) and a watermark text. An expanded name that
// passes the plain-name check must name a file directly in the output folder.
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/output/naming.h"
#include "engine/qtgui/watermark_text.h"
#include "engine/records/run_record.h"
#include "engine/settings/settings.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = bytes.split('\n');
    const QByteArray name = parts.value(1).left(255);

    LoadDefaultSettings(true);
    ResetConversionJob();
    RunRecord run = RunRecord{Settings, ConversionJob, nullptr, nullptr};
    run.settings.AdvancedSettings.filenameMask = QString::fromUtf8(parts.value(0));
    run.settings.WatermarkSettings.text = QString::fromUtf8(parts.mid(2).join('\n'));
    FileJobRecord job = FirstFileJob(run.job);
    job.inputPath = QStringLiteral("/in/") + QString::fromUtf8(name);
    run.job.outputFolder = QStringLiteral("/out/");
    run.job.conversionType = QStringLiteral("jpg");
    job.outputBpp = int32_t(size);
    job.resultWidth = int32_t(size * 7);
    job.resultHeight = -int32_t(size);
    job.randomNumber = int32_t(size % 100000);
    job.fileCounter = int32_t(size * 131);

    const QString fileName = ExpandFilenameMask(run, job);
    if (IsPlainFileName(fileName)) {
        const QString path = OutputPathFor(fileName, run, job);
        if (!path.startsWith(run.job.outputFolder) || path.indexOf(QLatin1Char('/'), run.job.outputFolder.size()) >= 0)
            abort();
    }
    const QString text = ExpandWatermarkText(run, job);
    return WatermarkLines(text).isEmpty() ? 1 : 0;
}
