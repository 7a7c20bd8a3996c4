#include "cli/tools/completion_scripts.h"

namespace {

// The message and action of a value in an _arguments spec.
QString ValueSpec(const CompletedOption &option, const QString &inputs)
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

// The _arguments specs of one option: "-n" takes the next word, "--name=-"
// its own "=" part, "-n::" an optional next word.
QStringList Specs(const CompletedOption &option, const QString &inputs)
{
    QStringList specs;
    for (const QString &name : option.names) {
        const QString escaped = QString(name).replace(QLatin1Char('?'), QStringLiteral("\\?"));
        switch (option.form) {
        case ValueForm::None:
            specs << escaped;
            break;
        case ValueForm::Optional:
            specs << escaped + QStringLiteral("::") + ValueSpec(option, inputs);
            break;
        case ValueForm::Separate:
        case ValueForm::Equals:
            if (name.startsWith(QLatin1String("--")))
                specs << escaped + QStringLiteral("=-:") + ValueSpec(option, inputs);
            else
                specs << escaped + QLatin1Char(':') + ValueSpec(option, inputs);
            break;
        }
    }
    return specs;
}

} // namespace

QString ZshCompletion(const std::vector<CompletedOption> &options)
{
    const QString inputs = QStringLiteral("*.(#i)(%1)(-.)").arg(InputFileExtensions().join(QLatin1Char('|')));
    QStringList lines;
    for (const CompletedOption &option : options)
        for (const QString &spec : Specs(option, inputs))
            lines << QStringLiteral("  '%1'").arg(spec);
    // A word of its own is an input, or a further input after one.
    lines << QStringLiteral("  '*:input file:_files -g \"%1\"'").arg(inputs);
    return QStringLiteral("#compdef morvale\n# Zsh completion of morvale, generated from its option table.\n\n"
                          "_arguments \\\n%1\n")
        .arg(lines.join(QStringLiteral(" \\\n")));
}
