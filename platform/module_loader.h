// The program's own shared modules, loaded on demand: a named library beside
// the executable, else in the installed "../lib/morvale/", and one entry
// function looked up in it by name.
#pragma once

#include <QString>
#include <QStringList>

// Where a module is looked for, in order: beside the executable, then the
// installed "../lib/morvale/". Never the working folder or the environment.
QStringList ModuleCandidates(const QString &programFolder, const QString &fileName);

struct ModuleEntryLookup {
    void *entry = nullptr;  // the entry function's address, null on failure
    QString error;          // why it could not be found
};

// Opens the first candidate of fileName that loads and holds entryName and
// returns that function. The library stays open until the process ends.
ModuleEntryLookup OpenModuleEntry(const QString &fileName, const char *entryName);
