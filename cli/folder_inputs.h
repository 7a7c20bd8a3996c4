// Folders given as inputs: every Targa file below the folder, in sorted order
// (names compared as bytes, each folder's entries in that order and a
// sub-folder entered where its name stands), so the files, their names and
// %n% are the same on every run. A link to a file is read as that file; a
// link to a folder is not followed, so no link leads the walk out of the
// tree and no loop can hold it.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The files a walk took, relative to its root, held as their bytes one after
// another (each ended by a NUL), so a large tree costs little more than its names.
struct FolderFiles {
    QString root;         // absolute, ending in "/"
    QByteArray relative;  // "2024/june/x.tga\0..."
};

// What the walk meets that it does not take, for a reason line; lost tells
// that files below it may be missed (a folder that cannot be read), not only
// passed by (a link to a folder).
using WalkReason = std::function<void(const QString &path, const QString &reason, bool lost)>;

// Walks the folder at root (absolute; a link the user names is followed).
// offer is asked about each input file found (its absolute path) and says
// whether the run takes it; only those are noted in files.
void WalkFolder(const QString &root, const std::function<bool(const QString &path)> &offer,
                const WalkReason &reason, FolderFiles &files);

// The next file of a walk: its absolute path and the folder it stands in
// relative to the root (empty, or ending in "/"); false after the last.
bool NextFolderFile(const FolderFiles &files, qsizetype &at, QString &path, QString &relativeFolder);
