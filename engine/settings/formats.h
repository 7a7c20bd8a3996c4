// The engine's format tables, built from the output formats it describes
// (engine/settings/output_formats.h) and the product's lists (engine/settings/product_lists.h).
// The engine is written against these tables; only the
// two product lists name the formats this product offers.
#pragma once

#include "engine/settings/output_formats.h"
#include "engine/settings/product_lists.h"
#include "engine/settings/setting_field.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <span>

struct SettingRow;

struct InputFormatRow {
    QString family;       // extension naming the row's format
    QString description;
};

struct FormatTableEntry {
    int32_t formatId = 0;  // FreeImage format id
    QString extension;
    QString description;
    QString allowedBpp;    // ascending decimal depths separated by ","
    const SettingRow *bppSetting = nullptr;  // the format's "<EXT> BPP" catalogue row
};

extern QStringList AcceptedInputExtensions;

// The two tables are fixed data, built on first use and never changed, so
// no start-up step has to fill them before a mode reads them.
const std::map<QString, InputFormatRow> &InputFormatMap();
const std::map<QString, FormatTableEntry> &FormatTable();

// Lower-cased extension of a file name is one of AcceptedInputExtensions.
bool IsAcceptedInputFile(const QString &fileName);

// Rebuilds AcceptedInputExtensions from the product's input families.
void RebuildAcceptedInputExtensions();
