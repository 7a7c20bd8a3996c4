// Why a file was not converted. Each load, stage, encode and commit returns
// the fault it meets with its result; the worker hands a failed file's fault,
// with the file's path, to the refusal sink of the run's request (the
// command line prints it as "morvale: PATH: REASON" on standard error).
#pragma once

#include <QString>

enum class FileFault {
    None,
    CannotOpen,           // missing, or no permission to read
    NotRegularFile,       // a folder, a FIFO, a device
    NotTarga,             // header of no Targa variant
    UnsupportedDepth,     // a Targa variant with a pixel depth it cannot have
    UnreadableColourMap,  // a colour map this program cannot read
    TruncatedPixels,      // raw pixel data shorter than the picture
    TruncatedRle,         // RLE data ending before the last pixel
    DamagedRle,           // RLE packets running past the picture or packed too tightly
    DamagedFooter,        // a TGA 2.0 footer pointing outside the file
    CannotDecode,         // the decoder gave no picture
    EmptyPicture,         // a picture without pixels
    TooLarge,             // more memory than this process can have
    OutOfMemory,          // an allocation failed
    StageFailed,          // a conversion step gave no picture
    NotPlainName,         // the mask's name would leave the output folder
    OutputIsInput,        // the output path names the input file itself
    OutputIsRunInput,     // ... another input of the run
    OutputIsListFile,     // ... a list file that named the run's inputs
    OutputIsProfile,      // ... a profile the run's settings were read from
    OutputIsWatermarkImage,  // ... the watermark image the run stamps
    OutputIsSettingsFile,    // ... config.ini
    OutputFolderMissing,  // the output folder is missing or cannot be created
    OutputNotWritable,    // no permission to write in the output folder
    EncoderRefused,       // the output format's writer refused the picture
    WriteFailed,          // writing or renaming the output failed
    NotInputExtension,    // the file's extension is not an accepted input extension
    OutputTakenInRun,     // an earlier file of the same run was written to this output
};

// The reason in plain words, for a refusal line; empty for None.
QString FileFaultReason(FileFault fault);
