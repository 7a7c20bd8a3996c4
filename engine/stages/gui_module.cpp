/*
 * Finds the function table through which drawing and window code is called, loading a library when
 * needed. A registered table comes first, then the windowed module's, then the drawing module's.
 * Each library is loaded at most once, and a failure is kept like a success.
 */
#include "engine/stages/gui_module.h"

#include "platform/module_loader.h"

#include <atomic>

namespace {

std::atomic<const GuiModuleTable *> registeredTable{nullptr};
// These flags say that a load was attempted, not that it succeeded; the stored table is null after
// a failure.
std::atomic<bool> windowLoadTried{false};
std::atomic<bool> drawingLoadTried{false};

struct LoadResult {
    const GuiModuleTable *table = nullptr;
    QString error;
};

LoadResult LoadModule(const char *fileName, const char *entryName)
{
    const ModuleEntryLookup lookup = OpenModuleEntry(QLatin1String(fileName), entryName);
    if (lookup.entry == nullptr)
        return {nullptr, lookup.error};
    const GuiModuleTable *table = reinterpret_cast<GuiModuleEntry>(lookup.entry)();
    // Checked before any function pointer is used, since a different table layout would make those
    // calls go astray.
    if (table == nullptr || table->version != GuiModuleVersion || table->size != sizeof(GuiModuleTable))
        return {nullptr, QLatin1String(fileName) + QStringLiteral(": built for another version of the program")};
    return {table, {}};
}

const LoadResult &LoadWindowModuleOnce()
{
    // A static local is initialised once even when several threads arrive together; the others
    // wait for its result.
    static const LoadResult result = LoadModule(GuiModuleFileName, GuiModuleEntryName);
    return result;
}

const LoadResult &LoadDrawingModuleOnce()
{
    static const LoadResult result = LoadModule(DrawingModuleFileName, DrawingModuleEntryName);
    return result;
}

// The windowed module's table when it was loaded.
const GuiModuleTable *LoadedWindowModule()
{
    // The flag is set only after the load has finished, so this call reads the stored result and
    // never starts a load.
    return windowLoadTried ? LoadWindowModuleOnce().table : nullptr;
}

} // namespace

const GuiModuleTable *GuiModule()
{
    if (const GuiModuleTable *table = registeredTable.load())
        return table;
    // Once the windowed module is loaded it takes over, so later calls may return a different
    // table than earlier ones.
    if (const GuiModuleTable *table = LoadedWindowModule())
        return table;
    const GuiModuleTable *table = LoadDrawingModuleOnce().table;
    drawingLoadTried = true;
    return table;
}

const GuiModuleTable *LoadedGuiModule()
{
    if (const GuiModuleTable *table = registeredTable.load())
        return table;
    if (const GuiModuleTable *table = LoadedWindowModule())
        return table;
    return drawingLoadTried ? LoadDrawingModuleOnce().table : nullptr;
}

const GuiModuleTable *WindowedModule()
{
    if (const GuiModuleTable *table = registeredTable.load())
        return table;
    const GuiModuleTable *table = LoadWindowModuleOnce().table;
    windowLoadTried = true;
    return table;
}

QString GuiModuleError()
{
    if (registeredTable.load() || !windowLoadTried)
        return {};
    return LoadWindowModuleOnce().error;
}

void RegisterGuiModule(const GuiModuleTable *table)
{
    registeredTable = table;
}
