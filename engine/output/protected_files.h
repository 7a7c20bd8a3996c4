// Files no output of a run may replace: the run's inputs, the files that
// describe it (list files, the profile, the watermark image) and config.ini.
// They are told apart by device and inode, so a symbolic link, a hard link or
// a path through ".." naming one of them is seen for what it is. A path that
// does not exist names none of them.
#pragma once

#include "engine/records/file_faults.h"
#include "engine/records/run_record.h"

#include <QString>
#include <map>
#include <sys/types.h>
#include <utility>
#include <vector>

using FileIdentity = std::pair<dev_t, ino_t>;

struct ProtectedFiles {
    std::map<FileIdentity, FileFault> named;  // each with the fault an output that would replace it gets
    std::vector<FileIdentity> inputs;         // sorted: the run's inputs (OutputIsRunInput)
};

// Adds the identities of the file path names: the link itself and what it
// leads to, for a link; nothing for a missing path.
void AddFileIdentities(std::vector<FileIdentity> &identities, const QString &path);

// Adds the file path names (the link itself and what it leads to, for a
// link); a missing path adds nothing. A file keeps the first fault it was given.
void ProtectFile(ProtectedFiles &files, const QString &path, FileFault fault);

// The fault of the protected file path names, as named or through a link;
// None when it names none of them.
FileFault ProtectedFault(const ProtectedFiles &files, const QString &path);

// The same for the entry name in folder.
FileFault ProtectedFaultAt(const ProtectedFiles &files, const FolderHandle &folder, const QString &name);

// A file the front door names that no output of its run may replace
// (config.ini, list files, profiles), with the fault such an output gets.
struct ProtectedPath {
    QString path;
    FileFault fault = FileFault::None;
};

// Every file the run protects: those the door names (their identities taken
// now, as the run starts), the run's inputs (their identities, sorted) and,
// when the run stamps one, the watermark image of its settings.
ProtectedFiles FilesProtectedInRun(const RunRecord &run, const std::vector<ProtectedPath> &named,
                                   std::vector<FileIdentity> inputs);
