#include "cli/tools/completion_scripts.h"

namespace {

// The message and action of a value in an _arguments entry.
QString ValueAction(const CompletedOption &option, const QString &inputs)
{
    switch (option.completion) {
    case ValueCompletion::Words:
        return QStringLiteral("keyword:(%1)").arg(option.words.join(QLatin1Char(' ')));
    case ValueCompletion::InputFiles:
        return QStringLiteral("input file:_files -g \"%1\"").arg(inputs);
    case ValueCompletion::Folders:
        return QStringLiteral("folder:_files -/");
    case ValueCompletion::AnyFile:
        return QStringLiteral("file:_files");
    case ValueCompletion::Nothing:
        break;
    }
    return QStringLiteral("value: ");
}

// The _arguments entries of one option: "-n" takes the next word, "--name=-"
// its own "=" part, "-n::" an optional next word.
QStringList ArgumentEntries(const CompletedOption &option, const QString &inputs)
{
    QStringList entries;
    for (const QString &name : option.names) {
        const QString escaped = QString(name).replace(QLatin1Char('?'), QStringLiteral("\\?"));
        switch (option.form) {
        case ValueForm::None:
            entries << escaped;
            break;
        case ValueForm::Optional:
            entries << escaped + QStringLiteral("::") + ValueAction(option, inputs);
            break;
        case ValueForm::Separate:
        case ValueForm::Equals:
            if (name.startsWith(QLatin1String("--")))
                entries << escaped + QStringLiteral("=-:") + ValueAction(option, inputs);
            else
                entries << escaped + QLatin1Char(':') + ValueAction(option, inputs);
            break;
        }
    }
    return entries;
}

} // namespace

QString ZshCompletion(const std::vector<CompletedOption> &options)
{
    const QString inputs = QStringLiteral("*.(#i)(%1)(-.)").arg(InputFileExtensions().join(QLatin1Char('|')));
    QStringList lines;
    for (const CompletedOption &option : options)
        for (const QString &entry : ArgumentEntries(option, inputs))
            lines << QStringLiteral("  '%1'").arg(entry);
    // A word of its own is an input, or a further input after one.
    lines << QStringLiteral("  '*:input file:_files -g \"%1\"'").arg(inputs);
    return QStringLiteral("#compdef morvale\n# Zsh completion of morvale, generated from its option table.\n\n"
                          "_arguments \\\n%1\n")
        .arg(lines.join(QStringLiteral(" \\\n")));
}
