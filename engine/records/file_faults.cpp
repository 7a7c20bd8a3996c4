/*
 * Gives the wording for a file's fault by looking it up in a fixed table that pairs each listed
 * FileFault with a short reason.
 */
#include "engine/records/file_faults.h"

namespace {

struct FaultRow {
    FileFault fault;
    const char *reason;
};

// Each row names its own fault, so the order of rows need not follow the enum; if a fault were
// listed twice, the first row would win. A new FileFault needs a row here, as the compiler does
// not report a missing one.
const FaultRow kFaultRows[] = {
    {FileFault::CannotOpen, "cannot be opened"},
    {FileFault::NotRegularFile, "not a regular file"},
    {FileFault::NotTarga, "not a Targa file"},
    {FileFault::UnsupportedDepth, "pixel depth this program cannot read"},
    {FileFault::UnreadableColourMap, "colour map this program cannot read"},
    {FileFault::TruncatedPixels, "truncated pixel data"},
    {FileFault::TruncatedRle, "truncated RLE data"},
    {FileFault::DamagedRle, "damaged RLE data"},
    {FileFault::DamagedFooter, "damaged Targa 2.0 footer"},
    {FileFault::CannotDecode, "picture cannot be decoded"},
    {FileFault::EmptyPicture, "picture has no pixels"},
    {FileFault::TooLarge, "picture too large for this machine"},
    {FileFault::OutOfMemory, "out of memory"},
    {FileFault::StageFailed, "conversion step failed"},
    {FileFault::NotPlainName, "output name is not a plain file name"},
    {FileFault::OutputIsInput, "output would replace the input"},
    {FileFault::OutputIsRunInput, "output would replace another input of this run"},
    {FileFault::OutputIsListFile, "output would replace a list file of this run"},
    {FileFault::OutputIsProfile, "output would replace the profile"},
    {FileFault::OutputIsWatermarkImage, "output would replace the watermark image"},
    {FileFault::OutputIsSettingsFile, "output would replace the settings file config.ini"},
    {FileFault::OutputFolderMissing, "output folder missing"},
    {FileFault::OutputNotWritable, "output folder not writable"},
    {FileFault::EncoderRefused, "output format cannot hold this picture"},
    {FileFault::WriteFailed, "output cannot be written"},
    {FileFault::NotInputExtension, "not an accepted input file extension"},
    {FileFault::OutputTakenInRun, "an earlier file of this run was written to the same output"},
};

} // namespace

QString FileFaultReason(FileFault fault)
{
    // FileFault::TooLarge, for example, is compared row by row until its own row matches and gives
    // "picture too large for this machine". The text is read as Latin-1, so reasons must keep to
    // that character set.
    for (const FaultRow &row : kFaultRows)
        if (row.fault == fault)
            return QString::fromLatin1(row.reason);
    // Reached for FileFault::None and for a fault without a row; the caller gets a null string,
    // which also tests as empty.
    return {};
}
