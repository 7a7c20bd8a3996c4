/*
 * Generates the bash completion script from the option list. BashCompletion gathers the names to
 * offer, the short names whose value is the next word, one case arm per option with a value, and
 * the input extension patterns. These become shell variables and the _morvale_kind function; the
 * fixed body after them uses both to find the option being completed and to choose its candidates.
 */
#include "cli/tools/completion_scripts.h"

namespace {

// "tga" as "[tT][gG][aA]": the program takes extensions in any case.
QString AnyCasePattern(const QString &extension)
{
    QString pattern;
    // Characters that are not letters have no case and stay as they are: "jp2" becomes
    // "[jJ][pP]2".
    for (const QChar c : extension)
        pattern += c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
    return pattern;
}

// The words returned here are the ones _morvale_complete_value branches on, so a kind renamed on
// one side must be renamed on the other.
QString KindOf(const CompletedOption &option)
{
    switch (option.completion) {
    case ValueCompletion::Words:
        return QStringLiteral("words ") + option.words.join(QLatin1Char(' '));
    case ValueCompletion::InputFiles:
        return QStringLiteral("input");
    case ValueCompletion::Folders:
        return QStringLiteral("folder");
    case ValueCompletion::AnyFile:
        return QStringLiteral("file");
    case ValueCompletion::Nothing:
        break;
    }
    // Matches the script's last branch, which offers nothing.
    return QStringLiteral("text");
}

// Added after the placeholders are filled in, so its percent signs are left alone. Its functions
// read the generated variables only when a completion runs.
const char *const kBody = R"script(
# The completion of an option's value: $1 is its kind ("words W...",
# "input", "folder", "file" or "text"), $2 what is typed of the value.
_morvale_complete_value()
{
    local kind=$1 cur=$2
    case $kind in
        words\ *)
            mapfile -t COMPREPLY < <(compgen -W "${kind#words }" -- "${cur,,}") ;;
        input)
            local restore
            restore=$(shopt -p extglob)
            shopt -s extglob
            mapfile -t COMPREPLY < <(compgen -d -- "$cur"; compgen -f -X "!*.@($_morvale_inputs)" -- "$cur")
            eval "$restore"
            compopt -o filenames 2>/dev/null ;;
        folder)
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            compopt -o filenames 2>/dev/null ;;
        file)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            compopt -o filenames 2>/dev/null ;;
        *)
            COMPREPLY=() ;;
    esac
}

_morvale()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev= option= value= joined=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD-1]}
    # "--name=value" is one word unless COMP_WORDBREAKS splits it at "=".
    if [[ $cur == --*=* ]]; then
        option=${cur%%=*} value=${cur#*=} joined=1
    elif [[ $cur == = && $prev == --* ]]; then
        option=$prev
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        option=${COMP_WORDS[COMP_CWORD-2]} value=$cur
    elif [[ " $_morvale_separate " == *" ${prev,,} "* ]]; then
        option=$prev value=$cur
    fi
    if [[ -n $option ]]; then
        _morvale_complete_value "$(_morvale_kind "$option")" "$value"
        [[ -n $joined ]] && COMPREPLY=("${COMPREPLY[@]/#/$option=}")
        return 0
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$_morvale_options" -- "${cur,,}")
        # An option that takes "=" and its value: no blank after the "=".
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi
    # A word of its own is an input (or a further input after one).
    _morvale_complete_value input "$cur"
}
complete -F _morvale morvale
)script";

} // namespace

QString BashCompletion(const std::vector<CompletedOption> &options)
{
    QStringList names, separate, kinds, inputs;
    for (const CompletedOption &option : options) {
        // A long name whose value is required is offered with its "=", a short one bare: an option
        // with a separate value gives "-i" but "--input=". An optional value adds no "=".
        for (const QString &name : option.names)
            names << (option.form == ValueForm::Equals ||
                              (option.form == ValueForm::Separate && name.startsWith(QLatin1String("--")))
                          ? name + QLatin1Char('=')
                          : name);
        // An option without a value needs no case arm, only its name in the list.
        if (option.form == ValueForm::None)
            continue;
        // Long names are left out, since they take their value after "=", which the script
        // recognises by itself.
        if (option.form != ValueForm::Equals && !ShortName(option).isEmpty())
            separate << ShortName(option);
        // In a case pattern a bare "?" matches any one character, so "-?" would also catch "-i";
        // the backslash makes it literal.
        kinds << QStringLiteral("        %1) echo '%2' ;;")
                     .arg(option.names.join(QLatin1Char('|')).replace(QLatin1Char('?'), QStringLiteral("\\?")),
                          KindOf(option));
    }
    for (const QString &extension : InputFileExtensions())
        inputs << AnyCasePattern(extension);
    // The kind lookup lowers the typed name first, so the arms must hold lower-case names. The
    // extension patterns are joined with "|" to fit the script's "@(...)" pattern.
    return QStringLiteral("# Bash completion of morvale, generated from its option table.\n\n"
                          "_morvale_options='%1'\n"
                          "# Options whose value is the next word.\n"
                          "_morvale_separate='%2'\n"
                          "_morvale_inputs='%3'\n\n"
                          "_morvale_kind()\n{\n    case ${1,,} in\n%4\n        *) echo text ;;\n    esac\n}\n")
               .arg(names.join(QLatin1Char(' ')), separate.join(QLatin1Char(' ')), inputs.join(QLatin1Char('|')),
                    kinds.join(QLatin1Char('\n'))) +
           QString::fromLatin1(kBody);
}
