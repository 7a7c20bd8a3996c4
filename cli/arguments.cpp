/*
 * Splits command-line arguments into option names and values. Reads by index go through
 * TrimmedArgument, where an index outside the list yields an empty string, so callers need no
 * bounds check of their own.
 */
#include "cli/arguments.h"

#include "resources/ini_file.h"

namespace {

const QChar kQuote = QLatin1Char('"');

} // namespace

QString TrimBlanks(const QString &text)
{
    return TrimCharacter(text, QLatin1Char(' '));
}

QString TrimmedArgument(const QStringList &arguments, qsizetype index)
{
    if (index < 0 || index >= arguments.size())
        return {};
    return TrimBlanks(arguments[index]);
}

QString ArgOption(const QStringList &arguments, qsizetype index)
{
    const QString argument = TrimmedArgument(arguments, index);
    if (!argument.startsWith(QLatin1Char('-')))
        return {};
    // --Out=a=b gives --OUT, while a single-dash argument is kept whole, so -x=1 gives -X=1.
    if (argument.startsWith(QLatin1String("--")))
        return argument.section(QLatin1Char('='), 0, 0).toUpper();
    return argument.toUpper();
}

QString ArgValue(const QStringList &arguments, qsizetype index)
{
    const QString argument = TrimmedArgument(arguments, index);
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    if (argument.startsWith(QLatin1String("--")) && equals >= 0)
        return argument.mid(equals + 1);
    return argument;
}

QString QuoteJoin(const QStringList &arguments, qsizetype &index, QString value)
{
    // A lone quote both opens and closes the value, so it joins nothing.
    if (!value.startsWith(kQuote) || value.endsWith(kQuote))
        return value;
    // Stopping at the last argument keeps index valid when no closing quote is found.
    while (index < arguments.size() - 1) {
        ++index;
        value += QLatin1Char(' ') + ArgValue(arguments, index);
        if (value.endsWith(kQuote))
            break;
    }
    return value;
}

QString StripQuotes(const QString &value)
{
    return TrimCharacter(value, kQuote);
}
