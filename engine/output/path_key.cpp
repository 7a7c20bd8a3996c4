#include "engine/output/path_key.h"

#include <QHash>

PathKey KeyOfPath(const QString &path)
{
    // Two independently seeded hashes of the same text.
    return PathKey{quint64(qHash(QStringView(path), size_t(0x9E3779B97F4A7C15ull))),
                   quint64(qHash(QStringView(path), size_t(0xC2B2AE3D27D4EB4Full)))};
}
