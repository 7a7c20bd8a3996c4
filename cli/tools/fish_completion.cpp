/*
 * Writes the fish completion script from the list of options. Fish can complete the value of a
 * short option by a "complete" line, but long options with a value are handled by a generated
 * function that looks at the whole word typed so far. FishCompletion therefore sorts each option
 * into lines, cases and names, and an option with both names can go into all three. The texts are
 * then set into one script template.
 */
#include "cli/tools/completion_scripts.h"

namespace {

// The candidates of a value of the kind, typed after "=" or after the short name.
QString ValueArguments(const CompletedOption &option)
{
    // In fish, -x asks for a value and offers no files, -a gives the candidates and -k keeps their
    // order.
    switch (option.completion) {
    case ValueCompletion::Words:
        return QStringLiteral(" -x -a '%1'").arg(option.words.join(QLatin1Char(' ')));
    case ValueCompletion::InputFiles:
        return QStringLiteral(" -x -k -a '(__morvale_inputs (commandline -ct))'");
    case ValueCompletion::Folders:
        return QStringLiteral(" -x -a '(__fish_complete_directories)'");
    case ValueCompletion::AnyFile:
        // File completion is switched off for the whole command at the end of the script, so -F is
        // needed to bring it back for this value.
        return QStringLiteral(" -r -F");
    case ValueCompletion::Nothing:
        break;
    }
    return QStringLiteral(" -x");
}

// A long option with a value is offered as "--name=" (fish puts no blank
// after an "="), never as an option of fish's own, which would also offer
// the value as the next word: the program refuses that form.
bool OfferedWithEquals(const CompletedOption &option)
{
    // A switch with an optional value is not included, so its long name stays an ordinary fish
    // option.
    return !LongName(option).isEmpty() && (option.form == ValueForm::Equals || option.form == ValueForm::Separate);
}

// The lines of __morvale_values for a value typed after "--name=": the
// candidates with the name as typed in front of each.
QString EqualsCase(const CompletedOption &option)
{
    QString candidates;
    switch (option.completion) {
    // Fish expands the braces into one argument per word and printf writes each on its own line:
    // with the words jpg and png, a typed "--conversion=" gives "--conversion=jpg" and
    // "--conversion=png".
    case ValueCompletion::Words:
        // A brace of one word stays as it is written, so it is written without.
        candidates = QStringLiteral("printf '%s\\n' {$name}");
        if (option.words.size() == 1)
            candidates += option.words.first();
        else
            candidates += QLatin1Char('{') + option.words.join(QLatin1Char(',')) + QLatin1Char('}');
        break;
    case ValueCompletion::InputFiles:
        candidates = QStringLiteral("__morvale_inputs $value");
        break;
    case ValueCompletion::Folders:
        // The fish helper adds a description after a tab; it is cut off so that only the path is
        // left to follow the option name.
        candidates = QStringLiteral("__fish_complete_directories $value | string replace -r '\\t.*' ''");
        break;
    case ValueCompletion::AnyFile:
        candidates = QStringLiteral("__fish_complete_path $value | string replace -r '\\t.*' ''");
        break;
    case ValueCompletion::Nothing:
        // Free text has nothing to offer, so no case is written; the name itself is still offered
        // by FishCompletion.
        return {};
    }
    // Fish matches candidates against the whole word, so paths need the name in front. The words
    // already have it from the expansion above.
    if (option.completion != ValueCompletion::Words)
        candidates += QStringLiteral(" | string replace -r '^' -- $name");
    // The label is in lower case, as the script lowers the typed name before it compares. The
    // candidates use $name as it was typed, so they still continue a word written in capitals.
    return QStringLiteral("        case '%1='\n            %2\n").arg(LongName(option), candidates);
}

QString CompleteLine(const CompletedOption &option)
{
    QString line = QStringLiteral("complete -c morvale");
    const QString shortName = ShortName(option), longName = LongName(option);
    if (!shortName.isEmpty())
        line += QStringLiteral(" -s '%1'").arg(shortName.mid(1));
    // The long name is left out here when __morvale_values offers it with its "=".
    if (!longName.isEmpty() && !OfferedWithEquals(option))
        line += QStringLiteral(" -l %1").arg(longName.mid(2));
    // The value arguments serve the short name only; a long name with a required value gets its
    // candidates from EqualsCase.
    if (option.form != ValueForm::None && !shortName.isEmpty())
        line += ValueArguments(option);
    return line;
}

} // namespace

QString FishCompletion(const std::vector<CompletedOption> &options)
{
    QStringList lines, cases, names;
    for (const CompletedOption &option : options) {
        // An option with only a long name and a required value would leave a line that names no
        // option, so it gets none.
        if (!ShortName(option).isEmpty() || !OfferedWithEquals(option))
            lines << CompleteLine(option);
        if (OfferedWithEquals(option)) {
            cases << EqualsCase(option);
            names << LongName(option) + QLatin1Char('=');
        }
    }
    // The four texts are set in by one call of arg, which does not search inserted text for
    // further markers. In the script, the typed word "--width=80" gives the name "--width=" with 8
    // characters, and the value is taken from character 9, "80", as fish counts from 1. Until an
    // "=" is typed the name is empty, and a word that starts with a dash is offered the list of
    // names instead.
    return QStringLiteral(
               "# Fish completion of morvale, generated from its option table.\n\n"
               "# Folders and the files an input may name (Targa and list files), below $argv[1].\n"
               "function __morvale_inputs\n"
               "    for path in $argv[1]*\n"
               "        if test -d $path\n"
               "            echo $path/\n"
               "        else if string match -qri -- '\\.(%1)$' $path\n"
               "            echo $path\n"
               "        end\n"
               "    end\n"
               "end\n\n"
               "# The long options with a value, as \"--name=\", and the value after it.\n"
               "function __morvale_values\n"
               "    set -l token (commandline -ct)\n"
               "    set -l name (string match -r -- '^--[^=]*=' $token)\n"
               "    if test -z \"$name\"\n"
               "        string match -q -- '-*' $token; and printf '%s\\n' %3\n"
               "        return\n"
               "    end\n"
               "    set -l value (string sub -s (math (string length -- $name) + 1) -- $token)\n"
               "    switch (string lower -- $name)\n"
               "%2"
               "    end\n"
               "end\n\n"
               "complete -c morvale -f\n"
               "# A word of its own is an input, wherever it stands.\n"
               "complete -c morvale -k -a '(__morvale_inputs (commandline -ct))'\n"
               "complete -c morvale -k -a '(__morvale_values)'\n"
               "%4\n")
        .arg(InputFileExtensions().join(QLatin1Char('|')), cases.join(QString()), names.join(QLatin1Char(' ')),
             lines.join(QLatin1Char('\n')));
}
