// Folders that outputs go into, held open by descriptor. A run resolves its
// output folder once, at its start, and creates, links and renames every
// file relative to that descriptor, so renaming the folder and putting a
// symbolic link in its place while the run goes on sends nothing elsewhere.
// Sub-folders below it are opened (or made) one name at a time without
// following a link, so a relative sub-folder never leads out of the folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// Owns its descriptor: moved, never copied, closed when it goes out of scope.
struct FolderHandle {
    int fd = -1;

    FolderHandle() = default;
    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    ~FolderHandle();
};

// True while the handle holds a folder.
bool IsFolderOpen(const FolderHandle &folder);

// Opens the folder path names, as the user named it: links on the way are
// followed once, now. False, with errno telling why, when it is no folder.
bool OpenFolder(const QString &path, FolderHandle &folder);

// A second handle of the same folder.
bool DuplicateFolder(const FolderHandle &folder, FolderHandle &copy);

// Opens the folder relative names below folder, one name at a time, and
// with create makes the missing ones. relative is a plain relative path
// ("a/b", a trailing "/" allowed); an absolute path, an empty name or ".."
// is refused (EINVAL), and a symbolic link on the way is refused (ENOTDIR
// or ELOOP), so the result always lies inside folder. An empty relative
// gives a second handle of folder itself.
bool OpenSubFolder(const FolderHandle &folder, const QString &relative, bool create, FolderHandle &sub);

// Device and inode of the entry name in folder; with followLink a link is
// resolved, otherwise the entry itself is described. False when it is missing.
bool EntryIdentity(const FolderHandle &folder, const QByteArray &name, bool followLink, dev_t &device,
                   ino_t &inode);

// Flushes to disk everything written on the file system that holds folder
// (files, their names, the folders' entries), as one step for many files.
// False, with errno telling why, when the file system reports a failed write.
bool FlushFolderFileSystem(const FolderHandle &folder);
