// The per-user folder that holds the single-instance lock and the hand-over
// socket. Only a folder that no other user can reach is ever used, so nobody
// else can take those names first, hold them, or listen in.
#pragma once

#include <QString>

// The folder, ending in "/": $XDG_RUNTIME_DIR when it is a private folder of
// this user; else "morvale-<uid>" in $TMPDIR (else /tmp), created with mode
// 0700; else "morvale" in $XDG_CACHE_HOME (else ~/.cache), created the same
// way. A candidate counts only when it is a real folder (not a link) owned by
// this user with no access for group or others. "" when none qualifies.
QString InstanceFolder();

// Creates folder with mode 0700 when nothing of that name exists; true when
// it is then a real folder of this user that no one else may enter.
bool EnsurePrivateFolder(const QString &folder);
