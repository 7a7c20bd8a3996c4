/*
 * Picks the desktop size from two independent atomic slots, the injected provider before the
 * screen query; each is loaded once per call, so the pointer tested is the one called.
 */
#include "platform/desktop.h"

#include <atomic>

namespace {
std::atomic<DesktopSizeProvider> injectedProvider{nullptr};
std::atomic<DesktopSizeProvider> screenQuery{nullptr};
}

DesktopSize PrimaryDesktopSize()
{
    if (const DesktopSizeProvider provider = injectedProvider.load())
        return provider();
    if (const DesktopSizeProvider query = screenQuery.load())
        return query();
    return {};
}

void SetScreenSizeQuery(DesktopSizeProvider query)
{
    screenQuery = query;
}

void SetDesktopSizeProvider(DesktopSizeProvider provider)
{
    injectedProvider = provider;
}
