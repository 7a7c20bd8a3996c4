// The file an output is written into before it gets its name. Where the file
// system allows it the file has no name at all while it is written (O_TMPFILE
// in the output folder), so a process killed meanwhile, even by SIGKILL,
// leaves nothing behind; elsewhere it is a hidden ".morvale-XXXXXX" file in
// that folder. Either way the commit puts it at its name in one step, so an
// existing file there is replaced whole or not at all, and a link at the name
// is replaced, never written through. Every writer of outputs uses this.
#pragma once

#include <QByteArray>
#include <QString>

// Owns its descriptor: moved, never copied, and discarded when it goes out
// of scope uncommitted.
struct OutputTemporary {
    int fd = -1;               // open for writing while the file is written
    QByteArray folder;         // the output folder, ending in "/"
    QByteArray temporaryName;  // the named fallback's path; empty for an unnamed file

    OutputTemporary() = default;
    OutputTemporary(OutputTemporary &&other) noexcept;
    OutputTemporary &operator=(OutputTemporary &&other) noexcept;
    OutputTemporary(const OutputTemporary &) = delete;
    OutputTemporary &operator=(const OutputTemporary &) = delete;
    ~OutputTemporary();
};

// Opens a new, empty temporary file in folder (ending in "/"). allowUnnamed
// false takes the named form even where an unnamed one is possible. False,
// with errno telling why, when the folder refuses a new file.
bool OpenOutputTemporary(const QString &folder, OutputTemporary &file, bool allowUnnamed = true);

// True while the file is open (opened and neither committed nor discarded).
bool IsOutputTemporaryOpen(const OutputTemporary &file);

// Flushes the written bytes to disk (not closing the file); false with errno.
bool FlushOutputTemporary(OutputTemporary &file);

// Gives the file its name path, in the same folder: an existing file of that
// name keeps its permissions and is replaced at once, a new one gets those of
// an ordinary new file. The temporary is closed afterwards whatever the
// outcome; on failure (errno tells why) nothing is left of it and path is untouched.
bool CommitOutputTemporary(OutputTemporary &file, const QString &path);

// Closes and removes a temporary that will not be committed; harmless when
// it is not open.
void DiscardOutputTemporary(OutputTemporary &file);
