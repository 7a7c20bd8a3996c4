// Output bit depth and saving.
#pragma once

#include "engine/jpeg_writer.h"
#include "engine/settings.h"
#include "platform/output_file.h"

#include <FreeImage.h>
#include <QByteArray>
#include <QString>
#include <cstdint>

// FreeImage save flags for an output extension, from the settings' OutputSettings.
int32_t SaveFlags(const QString &extension, const SettingsRecord &settings);

// Encodes the bitmap straight into a temporary file beside path and gives it
// the name path only when the encoder succeeded: a failed save leaves no partial
// file and keeps an existing file intact. A symbolic link at path is replaced
// by the new file, never written through, so nothing outside the folder is
// created or changed. A failure notes its reason (engine/file_faults.h).
bool SaveBitmapAtomically(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const QString &path);

// An output encoded before its name is known: its temporary file in the
// folder it will be named in (platform/output_file.h), already flushed to disk.
struct EncodedOutput {
    OutputTemporary file;  // not open when the encoder failed; nothing is left then
    bool loaded = false;   // the picture was loaded, so the file gets its output name
};

// True when the output was encoded and waits for its name.
bool IsEncoded(const EncodedOutput &output);

// Encodes the bitmap into a new temporary file in folder; a failure notes
// its reason.
EncodedOutput EncodeToTemporaryFile(FIBITMAP *bitmap, int32_t formatId, int32_t flags,
                                    const FolderHandle &folder);

// The same for a JPEG whose rows come one by one (engine/jpeg_writer.h).
EncodedOutput EncodeJpegRowsToTemporaryFile(FIBITMAP *description, int height, JpegRows rows, int32_t flags,
                                            const FolderHandle &folder);

// The same encoding into memory: the very bytes the file would hold; empty
// (reason noted) when the encoder refuses.
QByteArray EncodeToMemory(FIBITMAP *bitmap, int32_t formatId, int32_t flags);

// Gives the encoded file the name fileName in the folder it was encoded in:
// an existing file is replaced whole and its permissions kept; a link there
// is replaced, never written through. On failure (reason noted) the
// temporary file is gone and the name untouched.
bool CommitEncodedOutput(EncodedOutput &output, const QString &fileName);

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
