// Stand-in for the settings catalogue's row look-up until it is on main:
// the same names and shapes, covering the fields the preferences rows use.
#pragma once

#include "engine/settings.h"

#include <QString>
#include <cstdint>
#include <optional>

enum class FieldKind { Int8, Int32, Int64, Float, Text };

struct SettingField {
    FieldKind kind;
    void *address;
};

struct SettingRange {
    double minimum;
    double maximum;
};

struct SettingRow {
    SettingField field;
    std::optional<SettingRange> range;
};

const SettingRow *FindSetting(const void *fieldOfSettings);

int64_t ReadInteger(const SettingField &field);
void WriteInteger(const SettingField &field, int64_t value);
float ReadFloat(const SettingField &field);
void WriteFloat(const SettingField &field, float value);
const QString &ReadText(const SettingField &field);
void WriteText(const SettingField &field, const QString &value);
