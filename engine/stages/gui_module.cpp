#include "engine/stages/gui_module.h"

#include "platform/module_loader.h"

#include <atomic>

namespace {

std::atomic<const GuiModuleTable *> registeredTable{nullptr};
std::atomic<bool> loadTried{false};

struct LoadResult {
    const GuiModuleTable *table = nullptr;
    QString error;
};

LoadResult LoadModule()
{
    const ModuleEntryLookup lookup = OpenModuleEntry(QLatin1String(GuiModuleFileName), GuiModuleEntryName);
    if (lookup.entry == nullptr)
        return {nullptr, lookup.error};
    const GuiModuleTable *table = reinterpret_cast<GuiModuleEntry>(lookup.entry)();
    if (table == nullptr || table->version != GuiModuleVersion || table->size != sizeof(GuiModuleTable))
        return {nullptr, QLatin1String(GuiModuleFileName) + QStringLiteral(": built for another version of the program")};
    return {table, {}};
}

const LoadResult &LoadOnce()
{
    static const LoadResult result = LoadModule();
    return result;
}

} // namespace

const GuiModuleTable *GuiModule()
{
    if (const GuiModuleTable *table = registeredTable.load())
        return table;
    const GuiModuleTable *table = LoadOnce().table;
    loadTried = true;
    return table;
}

const GuiModuleTable *LoadedGuiModule()
{
    if (const GuiModuleTable *table = registeredTable.load())
        return table;
    return loadTried ? LoadOnce().table : nullptr;
}

QString GuiModuleError()
{
    if (registeredTable.load() || !loadTried)
        return {};
    return LoadOnce().error;
}

void RegisterGuiModule(const GuiModuleTable *table)
{
    registeredTable = table;
}
