/*
 * Translates between option words and their codes by linear search. Words in a list must be upper
 * case for LookupKeyword to match them.
 */
#include "cli/keywords.h"

int LookupKeyword(KeywordList list, const QString &text)
{
    const QString upper = text.toUpper();
    for (const Keyword &keyword : list)
        if (upper == QLatin1String(keyword.word))
            return keyword.code;
    return 0;
}

QString KeywordName(KeywordList list, int code)
{
    for (const Keyword &keyword : list)
        if (keyword.code == code)
            return QString::fromLatin1(keyword.word).toLower();
    return {};
}
