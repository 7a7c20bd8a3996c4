/*
 * Compares what ArgOption gives for argument 0 with a fixed table of names and returns the switch
 * of the matching row, or None; FirstSwitchRows hands out the same table, so both work from one
 * list.
 */
#include "cli/first_switches.h"

#include "cli/arguments.h"

namespace {

const FirstSwitchRow kFirstSwitches[] = {
    {"-U", FirstSwitch::Uninstall},
    {"-T", FirstSwitch::Screenshot},
    {"-V", FirstSwitch::Version},
    {"--VERSION", FirstSwitch::Version},
    {"-H", FirstSwitch::Help},
    {"-?", FirstSwitch::Help},
    {"--HELP", FirstSwitch::Help},
};

} // namespace

std::span<const FirstSwitchRow> FirstSwitchRows()
{
    return kFirstSwitches;
}

FirstSwitch FindFirstSwitch(const QStringList &arguments)
{
    const QString first = ArgOption(arguments, 0);
    for (const FirstSwitchRow &row : kFirstSwitches)
        if (first == QLatin1String(row.name))
            return row.which;
    return FirstSwitch::None;
}
