#include "resources/language.h"

#include "resources/language_data.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

const QString ProductName = QStringLiteral("Tovask TGA to JPG");
const QString BrandWord = QStringLiteral("Tovask");
const QString ProductShortName = QStringLiteral("morvale");

namespace {

const QString kNoString = QStringLiteral("%NO_STRING_ERROR%");
const QChar kSeparator(0x0001);

struct GroupSlot {
    QString name;  // upper case
    int first = 0;
    int last = -1;
    std::array<int, 256> firstByCharacter{};
};

struct LanguageTableRecord {
    std::vector<GroupSlot> groups;  // slot 0 stands for no group
    std::vector<QString> keys;      // index 0 unused
    std::vector<QString> texts;
    size_t currentGroup = 0;
};

LanguageTableRecord LanguageTable;

QString Data(size_t index)
{
    return QString::fromUtf16(BuiltinLanguageData[index]);
}

// Ordinal comparison by UTF-16 code unit, as the sorted groups and the key
// search both require.
int OrdinalCompare(const QString &a, const QString &b)
{
    const std::u16string_view left(reinterpret_cast<const char16_t *>(a.utf16()), size_t(a.size()));
    const std::u16string_view right(reinterpret_cast<const char16_t *>(b.utf16()), size_t(b.size()));
    return left.compare(right);
}

void SortGroup(GroupSlot &group)
{
    if (group.last < group.first)
        return;
    std::vector<QString> combined;
    for (int i = group.first; i <= group.last; ++i)
        combined.push_back(LanguageTable.keys[i]);
    // The separator sorts below every printable character, so a key comes
    // before any longer key that starts with it.
    std::sort(combined.begin(), combined.end(),
              [](const QString &a, const QString &b) { return OrdinalCompare(a, b) < 0; });
    // An empty key (code 0) is never indexed, so lookups cannot find it.
    int previousCode = 0;
    for (int i = group.first; i <= group.last; ++i) {
        const QString &entry = combined[i - group.first];
        const qsizetype cut = entry.indexOf(kSeparator);
        LanguageTable.keys[i] = entry.left(cut);
        LanguageTable.texts[i] = entry.mid(cut + 1);
        const int code = LanguageTable.keys[i].isEmpty() ? 0 : LanguageTable.keys[i].at(0).unicode();
        if (code != previousCode && code < 256)
            group.firstByCharacter[code] = i;
        previousCode = code;
    }
}

} // namespace

void BuildLanguageTable()
{
    LanguageTableRecord table;
    table.groups.emplace_back();
    table.keys.emplace_back();
    table.texts.emplace_back();
    int stored = 0;
    for (size_t i = 0;; i += 2) {
        const QString first = Data(i).toUpper();
        if (first == QStringLiteral("_END_"))
            break;
        if (first == QStringLiteral("_GROUP_")) {
            if (table.groups.size() > 1)
                table.groups.back().last = stored;
            GroupSlot slot;
            slot.name = Data(i + 1).toUpper();
            slot.first = stored + 1;
            slot.last = stored;
            table.groups.push_back(slot);
            continue;
        }
        // Entries before any group belong to no slot; the built-in data has none.
        table.keys.push_back(first + kSeparator + Data(i + 1));
        table.texts.emplace_back();
        ++stored;
    }
    if (table.groups.size() > 1)
        table.groups.back().last = stored;
    LanguageTable = std::move(table);
    for (size_t g = 1; g < LanguageTable.groups.size(); ++g)
        SortGroup(LanguageTable.groups[g]);
}

QString Translate(const QString &group, const QString &key)
{
    LanguageTableRecord &table = LanguageTable;
    // Built on first use: a quiet conversion never looks a text up.
    if (table.groups.empty())
        BuildLanguageTable();
    const QString groupName = group.toUpper();
    const QString keyName = key.toUpper();
    if (table.groups[table.currentGroup].name != groupName) {
        table.currentGroup = 0;
        for (size_t g = 1; g < table.groups.size(); ++g) {
            if (table.groups[g].name == groupName) {
                table.currentGroup = g;
                break;
            }
        }
    }
    if (table.currentGroup == 0)
        return kNoString;
    const GroupSlot &slot = table.groups[table.currentGroup];
    const int code = keyName.isEmpty() ? 0 : keyName.at(0).unicode();
    if (code >= 256)
        return kNoString;
    const int start = slot.firstByCharacter[code];
    if (start == 0)
        return kNoString;
    for (int i = start; i <= slot.last; ++i) {
        const int order = OrdinalCompare(keyName, table.keys[i]);
        if (order == 0)
            return table.texts[i];
        if (order < 0)
            break;
    }
    return kNoString;
}

QString FillPlaceholders(const QString &text, const QString &value1, const QString &value2,
                         const QString &value3, const QString &value4)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    const QString *values[] = {&value1, &value2, &value3, &value4};
    for (int n = 0; n < 4; ++n) {
        if (!values[n]->isEmpty())
            result.replace(QStringLiteral("%s") + QString::number(n + 1) + QLatin1Char('%'), *values[n],
                           Qt::CaseInsensitive);
    }
    return result;
}

QString VersionText(int number)
{
    // A dot goes before the second and the fourth character only where that
    // character exists, so short numbers get no trailing dot.
    QString text = QString::number(number);
    if (text.size() >= 2)
        text.insert(1, QLatin1Char('.'));
    if (text.size() >= 4)
        text.insert(3, QLatin1Char('.'));
    if (text.endsWith(QLatin1Char('0')))
        text = text.left(3);
    return text;
}

QString ProductTitle()
{
    return ProductName + QLatin1Char(' ') + VersionText(InternalVersion);
}
