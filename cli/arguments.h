// Reading the program's arguments: option names, values and quote joining.
#pragma once

#include <QString>
#include <QStringList>

// Argument i with leading and trailing spaces removed; empty past the end.
QString TrimmedArgument(const QStringList &arguments, qsizetype index);

// The upper-cased option name: a "--" argument up to its first "=", any other
// "-" argument whole; empty for an argument that is no option.
QString ArgOption(const QStringList &arguments, qsizetype index);

// The text after the first "=" of a "--" argument, else the whole argument.
QString ArgValue(const QStringList &arguments, qsizetype index);

// A value that opens a double quote without closing it takes the following
// arguments, joined by single blanks, until one closes it or they run out.
// index moves past the arguments used.
QString QuoteJoin(const QStringList &arguments, qsizetype &index, QString value);

// Every leading and every trailing double quote removed.
QString StripQuotes(const QString &value);

// Leading and trailing spaces removed.
QString TrimBlanks(const QString &text);
