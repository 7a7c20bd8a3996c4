// A 128-bit fingerprint of a path's text, for the sets a run keeps of many
// paths (the inputs it has taken, the outputs it has written) without holding
// the paths themselves: a few dozen bytes a path whatever its length.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <unordered_set>

struct PathKey {
    quint64 first = 0;
    quint64 second = 0;
    bool operator==(const PathKey &) const = default;
};

PathKey KeyOfPath(const QString &path);

struct PathKeyHash {
    size_t operator()(const PathKey &key) const noexcept { return size_t(key.first); }
};

using PathKeySet = std::unordered_set<PathKey, PathKeyHash>;
