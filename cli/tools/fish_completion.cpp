/*
 * Turns each option into one fish "complete" line and puts these lines after a fixed script text.
 * CompleteLine writes the names and, for an option that takes a value, adds what ValueArguments
 * gives for it. Options that name input files call the script's own __morvale_inputs function,
 * which FishCompletion fills with the accepted extensions.
 */
#include "cli/tools/completion_scripts.h"

namespace {

QString ValueArguments(const CompletedOption &option)
{
    switch (option.completion) {
    case ValueCompletion::Words:
        return QStringLiteral(" -x -a '%1'").arg(option.words.join(QLatin1Char(' ')));
    case ValueCompletion::InputFiles:
        return QStringLiteral(" -x -k -a '(__morvale_inputs)'");
    case ValueCompletion::Folders:
        return QStringLiteral(" -x -a '(__fish_complete_directories)'");
    case ValueCompletion::AnyFile:
        return QStringLiteral(" -r -F");
    case ValueCompletion::Nothing:
        break;
    }
    // Free text or a number: -x makes the value required and keeps file names out, and without -a
    // nothing is offered.
    return QStringLiteral(" -x");
}

QString CompleteLine(const CompletedOption &option)
{
    QString line = QStringLiteral("complete -c morvale");
    const QString shortName = ShortName(option), longName = LongName(option);
    // fish wants the names without dashes: "-i" gives -s 'i' and "--input" gives -l input.
    if (!shortName.isEmpty())
        line += QStringLiteral(" -s '%1'").arg(shortName.mid(1));
    if (!longName.isEmpty())
        line += QStringLiteral(" -l %1").arg(longName.mid(2));
    // A flag gets no value arguments, as -x or -r would make fish take the next word as its value.
    if (option.form != ValueForm::None)
        line += ValueArguments(option);
    return line;
}

} // namespace

QString FishCompletion(const std::vector<CompletedOption> &options)
{
    QStringList lines;
    for (const CompletedOption &option : options)
        lines << CompleteLine(option);
    // Both texts go into one arg call, so a %1 or %2 inside an option line is not replaced in
    // turn.
    return QStringLiteral(
               "# Fish completion of morvale, generated from its option table.\n\n"
               "# Folders and the files an input may name: Targa and list files.\n"
               "function __morvale_inputs\n"
               "    set -l token (commandline -ct)\n"
               "    for path in $token*\n"
               "        if test -d $path\n"
               "            echo $path/\n"
               "        else if string match -qri -- '\\.(%1)$' $path\n"
               "            echo $path\n"
               "        end\n"
               "    end\n"
               "end\n\n"
               "complete -c morvale -f\n"
               "# A word of its own is an input, or a further input after one.\n"
               "complete -c morvale -k -a '(__morvale_inputs)'\n"
               "%2\n")
        .arg(InputFileExtensions().join(QLatin1Char('|')), lines.join(QLatin1Char('\n')));
}
