// The built-in English language table, the product name and the version text.
#pragma once

#include "resources/internal_version.h"

#include <QString>

extern const QString ProductName;        // "Tovask TGA to JPG"
extern const QString BrandWord;          // first word of ProductName
extern const QString ProductShortName;   // "morvale"

// Builds the in-memory table from the built-in texts; called once per process,
// or by the first Translate (on the thread the front door runs on).
void BuildLanguageTable();

// Text of a key in a group, both matched without regard to case;
// "%NO_STRING_ERROR%" for an unknown group or key.
QString Translate(const QString &group, const QString &key);

// Replaces "%s1%" .. "%s4%" (any case) by the non-empty values, in order.
QString FillPlaceholders(const QString &text, const QString &value1 = {},
                         const QString &value2 = {}, const QString &value3 = {},
                         const QString &value4 = {});

// 270 -> "2.7", 271 -> "2.7.1", 300 -> "3.0".
QString VersionText(int number);

// ProductName, a space and VersionText(InternalVersion).
QString ProductTitle();
