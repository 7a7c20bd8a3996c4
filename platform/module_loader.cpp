/*
 * Turns a module's file name into a function address. ModuleCandidates builds the paths from the
 * executable's folder, and OpenModuleEntry tries them in order, stopping at the first that yields
 * the entry; otherwise the error describes the last file tried.
 */
#include "platform/module_loader.h"

#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QStringList ModuleCandidates(const QString &programFolder, const QString &fileName)
{
    // An empty folder would leave a bare name, which dlopen looks up in its own search path.
    if (!programFolder.startsWith(QLatin1Char('/')))
        return {};
    const QString folder = WithTrailingSlash(programFolder);
    return {folder + fileName, folder + QStringLiteral("../lib/morvale/") + fileName};
}

ModuleEntryLookup OpenModuleEntry(const QString &fileName, const char *entryName)
{
    // This text survives only when no candidate is a file.
    ModuleEntryLookup result{nullptr, fileName + QStringLiteral(" not found")};
    for (const QString &path : ModuleCandidates(ProgramFolder(), fileName)) {
        if (!QFileInfo(path).isFile())
            continue;
        // Kept open until the process ends: Qt and the fonts refer into it.
        void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            result.error = QString::fromLocal8Bit(dlerror());
            continue;
        }
        if (void *entry = dlsym(handle, entryName))
            return {entry, {}};
        result.error = path + QStringLiteral(": no entry ") + QLatin1String(entryName);
    }
    return result;
}
