// Encoding an output and naming it: the save flags of each format, the
// temporary file beside the output's name, the commit and the run's flush.
#pragma once

#include "engine/output/jpeg_writer.h"
#include "engine/records/file_faults.h"
#include "engine/settings/settings.h"
#include "platform/output_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <sys/types.h>
#include <vector>

// FreeImage save flags for an output extension, from the settings' OutputSettings.
int32_t SaveFlags(const QString &extension, const SettingsRecord &settings);

// The JPEG options of the settings, as our writer takes them; the quality
// within 1..100, so that it never reaches the other flags' bits.
JpegOptions JpegOptionsOf(const OutputSettings &settings);

// FreeImage's JPEG save flags for the options: the "jpg" row of SaveFlags.
int32_t JpegSaveFlags(const JpegOptions &options);

// Encodes the bitmap straight into a temporary file beside path and gives it
// the name path only when the encoder succeeded: a failed save leaves no partial
// file and keeps an existing file intact. A symbolic link at path is replaced
// by the new file, never written through, so nothing outside the folder is
// created or changed. None when saved, else why not. JPEG goes through our
// writer with jpeg where it writes FreeImage's bytes, everything else
// through FreeImage with flags.
FileFault SaveBitmapAtomically(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const JpegOptions &jpeg,
                               const QString &path);

// An output encoded before its name is known: its temporary file in the
// folder it will be named in (platform/output_file.h), not yet flushed to
// disk: the commit flushes it, or notes it for its run's one flush.
struct EncodedOutput {
    OutputTemporary file;  // not open when the encoder failed; nothing is left then
    bool loaded = false;   // the picture was loaded, so the file gets its output name
    FileFault fault = FileFault::None;  // why it was not encoded
};

// True when the output was encoded and waits for its name.
bool IsEncoded(const EncodedOutput &output);

// Encodes the bitmap into a new temporary file in folder; a failure leaves
// its reason in the output.
EncodedOutput EncodeToTemporaryFile(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const JpegOptions &jpeg,
                                    const FolderHandle &folder);

// The same for a JPEG whose rows come one by one (engine/output/jpeg_writer.h).
EncodedOutput EncodeJpegRowsToTemporaryFile(FIBITMAP *description, int height, JpegRows rows,
                                            const JpegOptions &jpeg, const FolderHandle &folder);

// The same encoding into memory: the very bytes the file would hold; empty
// when the encoder refuses, with the reason.
struct EncodedBytes {
    QByteArray bytes;
    FileFault fault = FileFault::None;
};
EncodedBytes EncodeToMemory(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const JpegOptions &jpeg);

// Outputs named without their flush, by the file system that holds them. A
// run flushes each file system once, after its last output and before it
// reports its outputs written, instead of one flush per file.
struct UnflushedFileSystem {
    FolderHandle folder;  // a folder on that file system
    int32_t outputs = 0;  // outputs named there since its last flush
    QString firstInput;   // the input of the first of them, for a failure's line
};
using UnflushedOutputs = std::map<dev_t, UnflushedFileSystem>;

// Gives the encoded file the name fileName in the folder it was encoded in:
// an existing file is replaced whole and its permissions kept; a link there
// is replaced, never written through. The file is flushed to disk before it
// is named, except a file under a new name with later given: that one is
// noted there (inputPath names it) for FlushUnflushedOutputs. A file that
// replaces an existing one is always flushed first, so the old bytes are
// never lost. None when named; on failure (its reason returned) the
// temporary file is gone and the name untouched.
FileFault CommitEncodedOutput(EncodedOutput &output, const QString &fileName, UnflushedOutputs *later = nullptr,
                         const QString &inputPath = QString());

// What a run's one flush leaves unwritten: the outputs whose flush failed,
// and each failing file system once, by the input of its first output (for
// a FileFault::WriteFailed line).
struct FlushOutcome {
    int32_t unwritten = 0;
    std::vector<QString> failedInputs;
};

// Flushes each file system later notes, once; empties later.
FlushOutcome FlushUnflushedOutputs(UnflushedOutputs &later);

// Device and inode of what fileName names in the encoded file's folder (with
// followLink a link is resolved); false when nothing has that name.
bool OutputNameIdentity(const EncodedOutput &output, const QString &fileName, bool followLink, dev_t &device,
                        ino_t &inode);

// Device and inode of the encoded file itself, which its name will have.
bool EncodedIdentity(const EncodedOutput &output, dev_t &device, ino_t &inode);

// Removes an encoded file that will not be committed; harmless when there is none.
void DiscardEncodedOutput(EncodedOutput &output);

// True when both paths name one existing file (links and hard links resolved).
bool IsSameFile(const QString &first, const QString &second);

// True when path names an existing file with that device and inode (links resolved).
bool IsFileWithIdentity(const QString &path, dev_t device, ino_t inode);
