#include "resources/configuration.h"

#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings_catalogue.h"
#include "platform/paths.h"
#include "resources/ini_file.h"
#include "resources/language.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>

QString configFilePath;

QString ConfigurationFilePath()
{
    QString base = ApplicationDataFolder();
    if (base.isEmpty())
        base = QStringLiteral("/");
    return base + BrandWord + QLatin1Char('/') + ProductShortName + QStringLiteral("/config.ini");
}

namespace {

void StoreValue(const SettingRow &row, QStringView text)
{
    switch (row.field.kind) {
    case FieldKind::Int8:
        WriteIntegerSetting(row, ParseIniInteger8(text));
        break;
    case FieldKind::Int32:
        WriteIntegerSetting(row, ParseIniInteger32(text));
        break;
    case FieldKind::Int64:
        WriteIntegerSetting(row, ParseIniInteger(text));
        break;
    case FieldKind::Float: {
        // Kept inside the float range so that the narrowing is defined.
        constexpr double largest = std::numeric_limits<float>::max();
        const double value = ParseIniFloat(text);
        WriteFloatSetting(row, static_cast<float>(value > largest ? largest : value < -largest ? -largest : value));
        break;
    }
    case FieldKind::Text:
        WriteTextSetting(row, text.toString());
        break;
    }
}

QString FormatValue(const SettingRow &row)
{
    switch (row.field.kind) {
    case FieldKind::Float:
        return QString::number(double(ReadFloatSetting(row)), 'f', 6);
    case FieldKind::Text:
        return ReadTextSetting(row);
    default:
        return QString::number(ReadIntegerSetting(row));
    }
}

void ReadKey(const IniDocument &document, const SettingRow &row)
{
    if (const QString *value = FindIniValue(document, row.group, row.key))
        StoreValue(row, *value);
    else if (row.loadDefault != nullptr)
        StoreValue(row, QString::fromLatin1(row.loadDefault));
}

void MigrateOlderVersions()
{
    const int32_t version = Settings.GeneralSettings.cfg;
    QString &mask = Settings.AdvancedSettings.filenameMask;
    if (version < 11 && !mask.contains(QStringLiteral("%ext%"), Qt::CaseSensitive))
        mask += QStringLiteral(".%ext%");
    // Version 14 put the codes Rgb8 and Rgb16 ahead of the older ones.
    RawLoadAs &rawLoadAs = Settings.InputSettings.rawLoadAs;
    // A hand-edited code at the top of the 32-bit range stays there instead of overflowing.
    if (version < 14 && rawLoadAs != RawLoadAs::Auto) {
        const int64_t moved = int64_t(static_cast<int32_t>(rawLoadAs)) + 2;
        rawLoadAs = static_cast<RawLoadAs>(
            static_cast<int32_t>(std::min<int64_t>(moved, std::numeric_limits<int32_t>::max())));
    }
    Settings.GeneralSettings.cfg = CurrentConfigurationVersion;
}

// A recent-folder count outside the preferences' range (0, negative, text)
// would leave the main window's folder list empty: the nearest count the
// preferences allow is taken instead.
void KeepFolderCountInRange()
{
    int8_t &count = Settings.AdvancedSettings.outFoldersNumber;
    const SettingRow &row = SettingOf<&AdvancedSettings::outFoldersNumber>();
    if (row.range)
        count = static_cast<int8_t>(std::clamp<double>(count, row.range->minimum, row.range->maximum));
}

void AppendKey(IniGroup &group, const SettingRow &row)
{
    const QString value = row.written == Written::AsCurrentVersion ? QString::number(CurrentConfigurationVersion)
                                                                   : FormatValue(row);
    group.keys.push_back({QString::fromLatin1(row.key), value});
}

// The product list that decides which format keys of a group are written.
const QStringList &FormatListOf(const char *groupName)
{
    return std::strcmp(groupName, "Input") == 0 ? InputExtensions : OutputExtensions;
}

// The per-format keys of one group: for each extension of the group's list, in
// list order, that format's keys in table order.
void AppendFormatKeys(IniGroup &group, const char *groupName)
{
    for (const QString &extension : FormatListOf(groupName)) {
        for (const SettingRow &row : SettingsCatalogue()) {
            if (row.extension && std::strcmp(row.group, groupName) == 0 &&
                EqualsIgnoringAsciiCase(extension, QString::fromLatin1(row.extension)))
                AppendKey(group, row);
        }
    }
}

// Whether a key that is not a format's option is written.
bool IsWritten(const SettingRow &row)
{
    const bool windowSaved = Settings.GeneralSettings.saveWindowPosition != 0;
    switch (row.written) {
    case Written::WhenWindowSaved: return windowSaved;
    case Written::WhenPreviewPlaced: return windowSaved && Settings.PreviewSettings.width > 0;
    default: return true;
    }
}

IniDocument ConfigurationDocument()
{
    IniDocument document;
    bool formatKeysDone = false;
    for (const SettingRow &row : SettingsCatalogue()) {
        // The preview's group is left out whole until the window has been placed.
        if (row.written == Written::WhenPreviewPlaced && !IsWritten(row))
            continue;
        if (document.groups.empty() || document.groups.back().name != QLatin1String(row.group)) {
            document.groups.push_back({QString::fromLatin1(row.group), {}});
            formatKeysDone = false;
        }
        IniGroup &group = document.groups.back();
        if (row.extension) {
            if (!formatKeysDone)
                AppendFormatKeys(group, row.group);
            formatKeysDone = true;
        } else if (IsWritten(row)) {
            AppendKey(group, row);
        }
    }
    return document;
}

} // namespace

void LoadConfiguration(const QString &path)
{
    IniDocument document;
    const bool opened = ReadIniFile(path, document);
    LoadDefaultSettings(false);
    if (!opened)
        return;
    for (const SettingRow &row : SettingsCatalogue())
        ReadKey(document, row);
    MigrateOlderVersions();
    KeepFolderCountInRange();
}

bool SaveConfiguration(const QString &path)
{
    return WriteIniFile(path, ConfigurationDocument());
}
