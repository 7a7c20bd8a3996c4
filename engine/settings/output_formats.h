// The output formats the engine describes, each with the settings record's
// bit-depth field for it.
#pragma once

#include "engine/settings/setting_field.h"

#include <cstdint>
#include <span>

// Every output format the engine describes, with the bit-depth field the
// settings record keeps for it. The settings catalogue makes each row's
// "<EXT> BPP" row of that field (BitDepthSetting), which gives the format's
// configuration key, its "--<EXT>-BPP" option and its "<EXT> BPP: " echo
// line. A row without allowed depths is a format the engine cannot write:
// it has no FormatTable entry.
struct OutputFormatRow {
    int32_t formatId;
    const char *extension;
    const char *description;
    const char *allowedBpp;  // nullptr for a format that cannot be written
    SettingField bitDepthField;
};

// In extension order.
std::span<const OutputFormatRow> OutputFormatRows();
