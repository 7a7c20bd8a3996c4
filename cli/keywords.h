// Option values as keywords: word to code for the parser, code to word for
// the debug echo. The lists themselves belong to the settings' enumerations.
#pragma once

#include "engine/settings/setting_keywords.h"

#include <QString>

// Code of the word (compared in upper case); 0 when the list lacks it.
int LookupKeyword(KeywordList list, const QString &text);

// Lower-case word of a code; empty when the list has none for it.
QString KeywordName(KeywordList list, int code);
