// Reader and writer of the product's INI files (config.ini, profile files).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

struct IniKey {
    QString name;
    QString value;
};

struct IniGroup {
    QString name;
    std::vector<IniKey> keys;  // in file order
};

struct IniDocument {
    std::vector<IniGroup> groups;  // in file order
};

// Parses the bytes of an INI file. Never fails: unreadable lines are skipped.
// With a leading UTF-8 byte-order mark the text is UTF-8, otherwise Latin-1.
// Lines end at CR, LF or CR LF; key lines before the first group are dropped.
IniDocument ParseIniText(const QByteArray &bytes);

// Largest INI file that is read; a longer file is refused, and so is anything
// that is not a regular file (a FIFO, a device).
constexpr qint64 kMaxIniFileBytes = 16 * 1024 * 1024;

// Reads and parses a file; false when it cannot be opened, is not a regular
// file or is too long.
bool ReadIniFile(const QString &path, IniDocument &document);

// The first group / key of that name, compared without regard to ASCII case;
// nullptr when there is none.
const IniGroup *FindIniGroup(const IniDocument &document, const QString &group);
const IniKey *FindIniKey(const IniGroup &group, const QString &key);

// The value of a key in the first group of that name; nullptr when either is missing.
const QString *FindIniValue(const IniDocument &document, const QString &group, const QString &key);

// The text without every leading and every trailing c.
QString TrimCharacter(const QString &text, QChar c);

// True when the two texts are equal once ASCII letters are folded to one case.
bool EqualsIgnoringAsciiCase(QStringView a, QStringView b);

// Optional leading white space, an optional sign, then decimal digits up to the
// first other character; no digits gives 0. Saturates at the 64-bit range.
int64_t ParseIniInteger(QStringView text);
// The same, clamped to the 32-bit range.
int32_t ParseIniInteger32(QStringView text);
// The low 8 bits of the number read, as a signed value (300 gives 44, 255 gives -1).
int8_t ParseIniInteger8(QStringView text);

// Optional leading white space, an optional sign, digits with an optional
// fraction after "." and an optional exponent; reading stops at the first other
// character and nothing readable gives 0.
double ParseIniFloat(QStringView text);

// The bytes of a document as the product writes its INI files: UTF-8 byte-order
// mark, an empty first line, CR LF line ends, "Key = Value" lines and a "; "
// line closing every group.
QByteArray FormatIniText(const IniDocument &document);

// Writes FormatIniText(document) to path through a temporary file that replaces
// the old one only once complete; false when it cannot be written.
bool WriteIniFile(const QString &path, const IniDocument &document);
