// The file an output is written into before it gets its name. Where the file
// system allows it the file has no name at all while it is written (O_TMPFILE
// in the output folder), so a process killed meanwhile, even by SIGKILL,
// leaves nothing behind; elsewhere it is a hidden ".morvale-XXXXXX" file in
// that folder. Either way the commit puts it at its name in one step, so an
// existing file there is replaced whole or not at all, and a link at the name
// is replaced, never written through. Every writer of outputs uses this.
//
// Everything happens relative to the folder's descriptor (platform/
// output_folder.h), never by path. The writer holds an exclusive lock (flock)
// on its file from creation to commit: a hidden file whose lock can be taken
// is a leftover of a writer that was killed, which RemoveStaleTemporaries
// clears, while files other runs are writing stay.
#pragma once

#include "platform/output_folder.h"

#include <QByteArray>
#include <QString>

// How the unnamed file gets its name: through its own descriptor where the
// kernel allows that (linkat with AT_EMPTY_PATH), else through /proc/self/fd.
// Where neither works the named form is taken.
enum class UnnamedLink { Any, DescriptorOnly, ProcOnly, None };

// Owns its descriptor: moved, never copied, and discarded when it goes out
// of scope uncommitted.
struct OutputTemporary {
    int fd = -1;               // open for writing while the file is written
    FolderHandle folder;       // the folder it is written in and named in
    QByteArray temporaryName;  // the named fallback's name in folder; empty for an unnamed file
    bool linkByDescriptor = false;  // an unnamed file the kernel links through its descriptor

    OutputTemporary() = default;
    OutputTemporary(OutputTemporary &&other) noexcept;
    OutputTemporary &operator=(OutputTemporary &&other) noexcept;
    OutputTemporary(const OutputTemporary &) = delete;
    OutputTemporary &operator=(const OutputTemporary &) = delete;
    ~OutputTemporary();
};

// Opens a new, empty temporary file in folder. UnnamedLink::None takes the
// named form even where an unnamed one is possible; the other values narrow
// how an unnamed file may be named (so each way can be tried). False, with
// errno telling why, when the folder refuses a new file.
bool OpenOutputTemporaryIn(const FolderHandle &folder, OutputTemporary &file,
                           UnnamedLink link = UnnamedLink::Any);

// The same in the folder path names (ending in "/"), opened for this file.
bool OpenOutputTemporary(const QString &folder, OutputTemporary &file, bool allowUnnamed = true);

// True while the file is open (opened and neither committed nor discarded).
bool IsOutputTemporaryOpen(const OutputTemporary &file);

// Flushes the written bytes to disk (not closing the file); false with errno.
bool FlushOutputTemporary(OutputTemporary &file);

// Starts writing the written bytes to disk and returns without waiting, so
// the disk works while the next file is made; a later flush (of the file or
// of its file system) then finds most of it written and waits for the rest.
void StartWritingOutputTemporary(OutputTemporary &file);

// When a file taking a new name (one nothing in the folder has) is flushed
// to disk: Before it is named, or Later, by its writer, together with others
// (FlushFolderFileSystem, platform/output_folder.h) before it reports them
// written. A file that takes the place of an existing one is always flushed
// before it is named, so a crash never leaves the name without the old bytes.
enum class NewNameFlush { Before, Later };

// Gives the file the name name in its folder (a plain name, no "/"): an
// existing file of that name keeps its permissions and is replaced at once
// (through a hidden name renamed over it, so a kill between the two leaves at
// most that one whole hidden file), a new one gets those of an ordinary new
// file. The temporary is closed afterwards whatever the outcome; on failure
// (errno tells why) nothing is left of it and the name is untouched.
// flushedFirst, when given, tells whether the file was flushed before it was
// named (false only for a new name with NewNameFlush::Later).
bool CommitOutputTemporaryAs(OutputTemporary &file, const QString &name,
                             NewNameFlush flush = NewNameFlush::Before, bool *flushedFirst = nullptr);

// The same for a path whose folder is the one the file was opened in; only
// its last part is used.
bool CommitOutputTemporary(OutputTemporary &file, const QString &path);

// Closes and removes a temporary that will not be committed; harmless when
// it is not open.
void DiscardOutputTemporary(OutputTemporary &file);

// Removes the hidden temporary files that writers killed earlier left in
// folder: only names of this program's pattern, only regular files of this
// user, only those whose writer's lock can be taken. The number removed.
int RemoveStaleTemporaries(const FolderHandle &folder);
