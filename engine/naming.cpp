#include "engine/naming.h"

// Filled in with the naming module.
const QStringList PlaceholderList;

QString OutputPathFor() { return {}; }
QString ExpandFilenameMask() { return {}; }
QString ExpandPlaceholder(const QString &text, const QString &) { return text; }
QString FilenameBase(const QString &) { return {}; }
