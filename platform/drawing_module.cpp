/*
 * Searches the candidate paths for the shared module, opens it and hands out its function table. A
 * registered table comes before all of this and keeps DrawingModule from loading. Otherwise the
 * first DrawingModule call runs the search, and its result, good or bad, stays for the process.
 * The other two getters read that result only once loadTried is set, so they never start a search.
 */
#include "platform/drawing_module.h"

#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>

#include <dlfcn.h>

namespace {

std::atomic<const DrawingModuleTable *> registeredTable{nullptr};

struct LoadResult {
    const DrawingModuleTable *table = nullptr;
    QString error;
};

// Opens one candidate; an error text when it is missing or unusable.
LoadResult OpenModule(const QString &path)
{
    // RTLD_NOW resolves the functions here, so a missing one becomes an error text instead of
    // ending the process at a later call.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return {nullptr, QString::fromLocal8Bit(dlerror())};
    // Kept open until the process ends: Qt and the fonts refer into it.
    const auto entry = reinterpret_cast<DrawingModuleEntry>(dlsym(handle, DrawingModuleEntryName));
    const DrawingModuleTable *table = entry ? entry() : nullptr;
    if (table == nullptr)
        return {nullptr, path + QStringLiteral(": no drawing table")};
    // The size catches a changed table whose version number stayed the same: one more pointer adds
    // 8 bytes on a 64-bit build.
    if (table->version != DrawingModuleVersion || table->size != sizeof(DrawingModuleTable))
        return {nullptr, path + QStringLiteral(": built for another version of the program")};
    return {table, {}};
}

LoadResult LoadModule()
{
    // Stays the answer when no candidate is a file. A candidate that fails to open replaces it and
    // the search goes on, so the last failure is the one reported.
    LoadResult result{nullptr, QStringLiteral("%1 not found").arg(QLatin1String(DrawingModuleFileName))};
    for (const QString &path : DrawingModuleCandidates(ProgramFolder())) {
        if (!QFileInfo(path).isFile())
            continue;
        result = OpenModule(path);
        if (result.table)
            break;
    }
    return result;
}

const LoadResult &LoadOnce()
{
    // Threads that arrive during the first load wait here for its result.
    static const LoadResult result = LoadModule();
    return result;
}

std::atomic<bool> loadTried{false};

} // namespace

QStringList DrawingModuleCandidates(const QString &programFolder)
{
    if (!programFolder.startsWith(QLatin1Char('/')))
        return {};
    const QString folder = WithTrailingSlash(programFolder);
    const QString name = QLatin1String(DrawingModuleFileName);
    return {folder + name, folder + QStringLiteral("../lib/morvale/") + name};
}

const DrawingModuleTable *DrawingModule()
{
    if (const DrawingModuleTable *table = registeredTable.load())
        return table;
    const DrawingModuleTable *table = LoadOnce().table;
    // Set after LoadOnce has returned, so whoever sees it true gets the stored result without
    // waiting.
    loadTried = true;
    return table;
}

const DrawingModuleTable *LoadedDrawingModule()
{
    if (const DrawingModuleTable *table = registeredTable.load())
        return table;
    return loadTried ? LoadOnce().table : nullptr;
}

QString DrawingModuleError()
{
    if (registeredTable.load() || !loadTried)
        return {};
    return LoadOnce().error;
}

void RegisterDrawingModule(const DrawingModuleTable *table)
{
    registeredTable = table;
}
