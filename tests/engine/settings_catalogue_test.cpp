/*
 * Checks the settings catalogue for consistency: rows share no field or key, fixed defaults fit
 * their type and range, keyword lists cover their range, and each format's bit depth comes first
 * among its options. The tests walk the rows and use the helpers to name a row in a failure and to
 * read its value. Some checks step from one row to its neighbour by pointer, so the order of the
 * rows matters.
 */
#include "engine/settings/formats.h"
#include "engine/settings/settings_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string Name(const SettingRow &row)
{
    return std::string(row.group) + "/" + row.key;
}

bool Holds(const SettingValue &value, FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text: return std::holds_alternative<QString>(value);
    case FieldKind::Float: return std::holds_alternative<double>(value);
    // Every kind other than text and float is kept as a 64-bit integer.
    default: return std::holds_alternative<int64_t>(value);
    }
}

double Number(const SettingValue &value)
{
    // Only for numbers: std::get throws if the value holds text.
    if (const double *decimal = std::get_if<double>(&value))
        return *decimal;
    return double(std::get<int64_t>(value));
}

} // namespace

TEST(SettingsCatalogueTest, EveryFieldHasOneRowAndOneKey)
{
    std::set<const void *> fields;
    std::set<std::string> keys;
    for (const SettingRow &row : SettingsCatalogue()) {
        // The address inside the global Settings identifies a field, so two rows for one member
        // collide in the set even under different keys.
        const void *field = row.field.in(Settings);
        EXPECT_TRUE(fields.insert(field).second) << Name(row);
        EXPECT_TRUE(keys.insert(Name(row)).second) << Name(row);
    }
    EXPECT_EQ(&SettingOf<&OutputSettings::jpgQuality>(), BitDepthSetting("jpg") + 1);
    EXPECT_STREQ(SettingOf<&OutputSettings::jpgQuality>().key, "JPG Quality");
    EXPECT_EQ(BitDepthSetting("none"), nullptr);
}

TEST(SettingsCatalogueTest, DefaultsFitTheirFieldsRangesAndKeywordLists)
{
    for (const SettingRow &row : SettingsCatalogue()) {
        if (row.rule != DefaultRule::Fixed)
            continue;
        // The type is asserted first because Number below depends on it.
        ASSERT_TRUE(Holds(row.windowedDefault, row.field.kind)) << Name(row);
        ASSERT_TRUE(Holds(row.commandLineDefault, row.field.kind)) << Name(row);
        if (row.range) {
            EXPECT_LE(row.range->minimum, Number(row.windowedDefault)) << Name(row);
            EXPECT_GE(row.range->maximum, Number(row.windowedDefault)) << Name(row);
        }
        if (!row.keywords)
            continue;
        // Every code the window offers has a word.
        ASSERT_TRUE(row.range) << Name(row);
        for (int code = int(row.range->minimum); code <= int(row.range->maximum); ++code) {
            bool named = false;
            for (const Keyword &keyword : *row.keywords)
                named = named || keyword.code == code;
            EXPECT_TRUE(named) << Name(row) << " " << code;
        }
    }
}

TEST(SettingsCatalogueTest, EachOutputFormatGivesItsBitDepthKeyFirst)
{
    for (const OutputFormatRow &format : OutputFormatRows()) {
        const SettingRow *row = BitDepthSetting(QString::fromLatin1(format.extension));
        ASSERT_NE(row, nullptr) << format.extension;
        EXPECT_EQ(std::string(row->key), QByteArray(format.extension).toUpper().toStdString() + " BPP");
        EXPECT_STREQ(row->extension, format.extension);
        // No option of the format comes before its bit depth.
        const SettingRow *previous = row - 1;
        // The row before belongs to another format or to none, where extension is null and must
        // not be made into a string.
        EXPECT_TRUE(!previous->extension || std::string(previous->extension) != format.extension)
            << format.extension;
    }
}
