// Reader and writer of the product's INI files (config.ini, profile files).
#pragma once

#include <QByteArray>
#include <QString>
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
IniDocument ParseIniText(const QByteArray &bytes);

// Reads and parses a file; false when it cannot be opened.
bool ReadIniFile(const QString &path, IniDocument &document);

// The first group / key of that name, compared without regard to ASCII case;
// nullptr when there is none.
const IniGroup *FindIniGroup(const IniDocument &document, const QString &group);
const IniKey *FindIniKey(const IniGroup &group, const QString &key);
