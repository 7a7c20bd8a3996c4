// Usage text and version line of the first-argument switches.
#pragma once

#include <QStringList>

// The 36 usage lines, %s1% filled with programName.
QStringList HelpLines(const QString &programName);

// The running executable's file name without folder and extension.
QString ProgramBaseName();

void PrintHelp();
void PrintVersion();
