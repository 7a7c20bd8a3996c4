/*
 * Turns the bytes of an INI file into ordered groups and keys, turns such a document back into
 * bytes, and reads numbers out of value text. Reading runs from ReadIniFile through ParseIniText
 * to ParseIniLine, which appends to the group opened last, so line order decides where a key
 * lands. The Find functions search that document from the front and hand out pointers into it. The
 * number readers work on value text alone and share SkipSpaceAndSign. Writing formats the whole
 * document in memory before WriteIniFile stores it.
 */
#include "resources/ini_file.h"

#include "platform/regular_file.h"

#include <QSaveFile>

#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// White space as the C library's number readers skip it.
bool IsNumberSpace(QChar c)
{
    return IsBlank(c) || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QChar FoldAscii(QChar c)
{
    // Shifts only A to Z, so 'A' (65) becomes 'a' (97); an accented capital stays as it is and
    // does not match its small form.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
}

// The trimming helpers return views into the caller's text and copy nothing, so that text must
// outlive the result.
QStringView TrimLeadingBlanks(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && IsBlank(text[begin]))
        ++begin;
    return text.sliced(begin);
}

QStringView TrimTrailingBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    return text.first(end);
}

QStringView TrimBlanks(QStringView text)
{
    return TrimTrailingBlanks(TrimLeadingBlanks(text));
}

QString DecodeIniBytes(const QByteArray &bytes)
{
    // The mark is cut off before decoding; left in, it would be the first character of the first
    // line and hide a "[" there.
    if (bytes.startsWith(Utf8Bom))
        return QString::fromUtf8(bytes.constData() + Utf8Bom.size(), bytes.size() - Utf8Bom.size());
    return QString::fromLatin1(bytes);
}

void ParseIniLine(QStringView line, IniDocument &document)
{
    line = TrimLeadingBlanks(line);
    // A semicolon starts a comment only as the first non-blank character; after a value it stays
    // part of the value.
    if (line.isEmpty() || line.front() == QLatin1Char(';'))
        return;
    if (line.front() == QLatin1Char('[')) {
        const QStringView rest = line.sliced(1);
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        // Text after "]" is ignored, and without a "]" the rest of the line is the name. A
        // repeated header opens a second group of that name, whose keys FindIniValue does not
        // reach.
        document.groups.push_back({(close < 0 ? rest : rest.first(close)).toString(), {}});
        return;
    }
    // The first "=" splits the line, so "a = b=c" gives the key "a" with the value "b=c".
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0 || document.groups.empty())
        return;
    document.groups.back().keys.push_back(
        {TrimTrailingBlanks(line.first(equals)).toString(), TrimBlanks(line.sliced(equals + 1)).toString()});
}

// Position after optional white space and sign; sets negative.
qsizetype SkipSpaceAndSign(QStringView text, bool &negative)
{
    qsizetype i = 0;
    while (i < text.size() && IsNumberSpace(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    return i;
}

// A line break inside a name or value would end its line early and let the
// rest read as other keys or groups; it is written as a space instead.
QString OnOneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

IniDocument ParseIniText(const QByteArray &bytes)
{
    const QString text = DecodeIniBytes(bytes);
    IniDocument document;
    const QStringView view(text);
    qsizetype lineStart = 0;
    // Runs one step past the last character so that a final line without a line break is parsed
    // too; the size test comes first and keeps view[i] in bounds.
    for (qsizetype i = 0; i <= view.size(); ++i) {
        if (i < view.size() && view[i] != QLatin1Char('\r') && view[i] != QLatin1Char('\n'))
            continue;
        ParseIniLine(view.sliced(lineStart, i - lineStart), document);
        if (i + 1 < view.size() && view[i] == QLatin1Char('\r') && view[i + 1] == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    return document;
}

bool ReadIniFile(const QString &path, IniDocument &document)
{
    // Only a regular file is read: a FIFO would block and a device such as
    // /dev/zero never ends.
    QByteArray bytes;
    if (!ReadRegularFile(path, kMaxIniFileBytes, bytes))
        return false;
    // Assigned only after a successful read, so on false the caller's document is unchanged.
    document = ParseIniText(bytes);
    return true;
}

QString TrimCharacter(const QString &text, QChar c)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == c)
        ++first;
    while (last > first && text[last - 1] == c)
        --last;
    return text.mid(first, last - first);
}

bool EqualsIgnoringAsciiCase(QStringView a, QStringView b)
{
    // Folding maps one character to one character, so different lengths cannot match; the check
    // also keeps b[i] in bounds below.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

const IniGroup *FindIniGroup(const IniDocument &document, const QString &group)
{
    for (const IniGroup &candidate : document.groups) {
        if (EqualsIgnoringAsciiCase(candidate.name, group))
            return &candidate;
    }
    return nullptr;
}

const IniKey *FindIniKey(const IniGroup &group, const QString &key)
{
    for (const IniKey &candidate : group.keys) {
        if (EqualsIgnoringAsciiCase(candidate.name, key))
            return &candidate;
    }
    return nullptr;
}

const QString *FindIniValue(const IniDocument &document, const QString &group, const QString &key)
{
    const IniGroup *found = FindIniGroup(document, group);
    if (found == nullptr)
        return nullptr;
    const IniKey *entry = FindIniKey(*found, key);
    // The pointer holds only while the document lives unchanged. A key with an empty value gives a
    // pointer to an empty string, not nullptr, so callers can tell it from a missing key.
    return entry == nullptr ? nullptr : &entry->value;
}

int64_t ParseIniInteger(QStringView text)
{
    bool negative = false;
    qsizetype i = SkipSpaceAndSign(text, negative);
    // Accumulated as a negative number so that the 64-bit minimum fits.
    constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
    int64_t value = 0;
    bool saturated = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i].unicode() - '0';
        // Tests whether value * 10 - digit would pass the minimum before computing it. At
        // -922337203685477580 a digit 8 still fits and gives exactly the minimum, while a 9 sets
        // the flag, which then decides the result whatever digits follow.
        if (value < (lowest + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (saturated)
        return negative ? lowest : std::numeric_limits<int64_t>::max();
    if (negative)
        return value;
    // The minimum has no positive counterpart, so an unsigned 9223372036854775808 gives the
    // maximum instead of an overflowing negation.
    return value == lowest ? std::numeric_limits<int64_t>::max() : -value;
}

int32_t ParseIniInteger32(QStringView text)
{
    const int64_t value = ParseIniInteger(text);
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int8_t ParseIniInteger8(QStringView text)
{
    // The 32-bit clamp comes first: 3000000000 becomes 2147483647, whose low 8 bits give -1.
    return static_cast<int8_t>(static_cast<uint8_t>(ParseIniInteger32(text) & 0xFF));
}

double ParseIniFloat(QStringView text)
{
    bool negative = false;
    qsizetype i = SkipSpaceAndSign(text, negative);
    std::string number;
    qsizetype digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        number += char(text[i].unicode());
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        number += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits)
            number += char(text[i].unicode());
    }
    // Digits on both sides of the point count, so ".5" and "5." are numbers, but a lone "." gives
    // 0.
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            exponent += char(text[j++].unicode());
        const qsizetype exponentStart = j;
        for (; j < text.size() && IsDigit(text[j]); ++j)
            exponent += char(text[j].unicode());
        // The exponent is added only when it has a digit, so "2e+" reads as 2.
        if (j > exponentStart)
            number += exponent;
    }
    // The text is now a plain decimal number; the C locale keeps "." the
    // decimal point whatever the process locale is. Overflow gives infinity.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const double value = strtod_l(number.c_str(), nullptr, cLocale);
    // The sign was skipped and never copied into number, so it is applied here.
    return negative ? -value : value;
}

QByteArray FormatIniText(const IniDocument &document)
{
    QString text;
    text += QStringLiteral("\r\n");
    for (const IniGroup &group : document.groups) {
        text += QLatin1Char('[') + OnOneLine(group.name) + QStringLiteral("]\r\n");
        for (const IniKey &key : group.keys)
            text += OnOneLine(key.name) + QStringLiteral(" = ") + OnOneLine(key.value) + QStringLiteral("\r\n");
        text += QStringLiteral("; \r\n");
    }
    // The mark makes ParseIniText decode the text as UTF-8; without it, non-ASCII characters would
    // come back as Latin-1.
    return Utf8Bom + text.toUtf8();
}

bool WriteIniFile(const QString &path, const IniDocument &document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = FormatIniText(document);
    // Catches both an error (-1) and a short write; cancelling leaves the old file in place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
