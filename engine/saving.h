// Output bit depth and saving.
#pragma once

#include <FreeImage.h>
#include <QString>
#include <cstdint>

// FreeImage save flags for an output extension, from OutputSettings.
int32_t SaveFlags(const QString &extension);

// Encodes the bitmap straight into a temporary file beside path and renames it
// over path only when the encoder succeeded: a failed save leaves no partial
// file and keeps an existing file intact. A symbolic link at path is replaced
// by the new file, never written through, so nothing outside the folder is
// created or changed. A failure notes its reason (engine/file_faults.h).
bool SaveBitmapAtomically(FIBITMAP *bitmap, int32_t formatId, int32_t flags, const QString &path);

// True when both paths name one existing file (links and hard links resolved).
bool IsSameFile(const QString &first, const QString &second);
