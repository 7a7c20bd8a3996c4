// The usage text and the version line of the help and version switches.
#pragma once

#include <QStringList>

// The 36 usage lines, %s1% filled with programName and %s2% with an input
// extension drawn anew for each line.
QStringList HelpLines(const QString &programName);

// The running executable's file name without folder and extension.
QString ProgramBaseName();

// The usage lines under ProgramBaseName(), one console line each.
void PrintHelp();

// VersionText(InternalVersion) alone, as "2.7".
void PrintVersion();
