// The settings echo and tests of a command-line run, format by format and
// row by row.
#pragma once

#include <QString>
#include <QStringList>

// A regular file (or a link to one) holding at least one byte.
bool IsNonEmptyFile(const QString &path);

// True when bpp is 0 (automatic) or one of the depths the extension's
// format table row allows.
bool CheckBpp(const QString &extension, int bpp);

// Each check prints its echo lines through echo when debug is on and returns
// the error line that ends the run, or an empty text.
using EchoLine = void (*)(const QString &line);

void EchoInputFormat(const QString &inputFormat, EchoLine echo);
QString CheckOutputFormat(const QString &extension, bool debug, EchoLine echo);
QString CheckSettings(bool debug, EchoLine echo);
