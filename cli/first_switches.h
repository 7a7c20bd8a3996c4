// The switches that count only as the first argument.
#pragma once

#include <QStringList>
#include <span>

enum class FirstSwitch { None, Uninstall, Screenshot, Version, Help };
FirstSwitch FindFirstSwitch(const QStringList &arguments);

// Each name of a first-argument switch (upper case), with its switch.
struct FirstSwitchRow {
    const char *name;
    FirstSwitch which;
};
std::span<const FirstSwitchRow> FirstSwitchRows();
