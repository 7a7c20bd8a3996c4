#include "engine/records/job_record.h"

#include "engine/settings/formats.h"
#include "platform/paths.h"

#include <QRandomGenerator>
#include <atomic>

RunJobRecord ConversionJob;

int32_t NewRandomNumber()
{
    // %rnd% wants variety, not secrecy: one seed from the system, then a
    // counter through a 64-bit mixer. Seeding Qt's global generator instead
    // draws thousands of bytes from the processor's seed source, a visible
    // share of a short run's start.
    static const uint64_t seed = QRandomGenerator::system()->generate64();
    static std::atomic<uint64_t> draws{0};
    uint64_t z = seed + (draws.fetch_add(1, std::memory_order_relaxed) + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return int32_t(1 + (((z >> 32) * 99999ull) >> 32));
}

void ResetConversionJob()
{
    RunJobRecord &job = ConversionJob;
    job.programFolder = ProgramFolder();
    job.jobFileName = QStringLiteral("untitled.wyb");
    job.commandLineInput.clear();
    job.outputFolder.clear();
    job.randomNumber = NewRandomNumber();
    job.fileCounter = 1;
    job.inputFormat.clear();
    job.formatId = 0;
    job.conversionType.clear();
    job.outputBpp = 0;
    job.saveFlags = 0;
    job.jpegOptions = JpegOptions{};
    job.autoBpp = 0;
    job.commandLineRun = 0;
    job.skipExisting = 0;
    job.dryRun = 0;
    RebuildAcceptedInputExtensions();
}

FileJobRecord FirstFileJob(const RunJobRecord &job, const QString &inputPath, const QString &relativeFolder)
{
    FileJobRecord file;
    file.inputPath = inputPath;
    file.relativeFolder = relativeFolder;
    file.randomNumber = job.randomNumber;
    file.fileCounter = job.fileCounter;
    file.outputBpp = job.outputBpp;
    return file;
}
