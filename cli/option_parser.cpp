#include "cli/option_parser.h"

#include "cli/arguments.h"
#include "cli/first_switches.h"
#include "cli/input_files.h"
#include "cli/option_table.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/output/protected_files.h"
#include "platform/console.h"
#include "resources/ini_file.h"
#include "resources/language.h"

#include <QFileInfo>

namespace {

const QString kIncorrectParameters = QStringLiteral("Incorrect number of parameters");
const QString kInvalidProfile = QStringLiteral("Invalid profile file");
const QString kEndOfOptions = QStringLiteral("--");

// A text setting's value, or a profile path, may be spread over several arguments.
bool TakesJoinedText(const OptionRow &row)
{
    return row.kind == ValueKind::ProfilePath || (row.setting && row.setting->field.kind == FieldKind::Text);
}

// "morvale: <what>: <why>", the argument shown as a line may show it.
QString ArgumentLine(const QString &what, const QString &why)
{
    return ProductShortName + QStringLiteral(": ") + PrintablePath(what) + QStringLiteral(": ") + why;
}

// The option given as "--name value": its value belongs after "=".
QString SeparatedLongValueLine(const QStringList &arguments, qsizetype index)
{
    const QString name = TrimmedArgument(arguments, index);
    const QString next = TrimmedArgument(arguments, index + 1);
    if (next.isEmpty() || next.startsWith(QLatin1Char('-')))
        return ArgumentLine(name, QStringLiteral("needs a value after \"=\", as in %1=VALUE").arg(name));
    return ArgumentLine(name + QLatin1Char(' ') + next,
                        QStringLiteral("the value goes after \"=\", as in %1=%2").arg(name, next));
}

// Why the value of the option at optionIndex, read from valueIndex, was refused.
QString RefusedValueLine(const QStringList &arguments, qsizetype optionIndex, qsizetype valueIndex,
                         const QString &value)
{
    const QString option = TrimmedArgument(arguments, optionIndex);
    const bool longForm = option.startsWith(kEndOfOptions);
    if (longForm && !option.contains(QLatin1Char('=')))
        return SeparatedLongValueLine(arguments, optionIndex);
    if (valueIndex >= arguments.size())
        return ArgumentLine(option, QStringLiteral("needs a value after it"));
    if (value.isEmpty())
        return ArgumentLine(longForm ? option : option + QLatin1Char(' ') + TrimmedArgument(arguments, valueIndex),
                            QStringLiteral("the value is empty"));
    if (longForm)
        return ArgumentLine(option, QStringLiteral("the value begins with \"--\""));
    return ArgumentLine(option + QLatin1Char(' ') + TrimmedArgument(arguments, valueIndex),
                        QStringLiteral("the value begins with \"-\"; a file of such a name is given as ./%1 "
                                       "or after --")
                            .arg(value));
}

QString ProfileProblem(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty())
        return QStringLiteral("no file named");
    if (!file.exists())
        return QStringLiteral("no such file");
    if (file.isDir())
        return QStringLiteral("is a folder");
    if (!file.isFile())
        return QStringLiteral("not a regular file");
    return QStringLiteral("cannot be read");
}

// "-" as the input or the output names standard input or standard output.
bool NamesStandardStream(const OptionRow &row, const QString &value)
{
    return value == QLatin1String("-") && (row.run == RunField::Input || row.run == RunField::Output);
}

struct OptionFault {
    QString error;
    QString reason;
};

// Handles the option at index; returns the fault that stops the parse, empty when none.
OptionFault ParseOption(const OptionRow &row, const QStringList &arguments, qsizetype &index)
{
    const qsizetype optionIndex = index;
    switch (row.kind) {
    case ValueKind::Flag:
    case ValueKind::Switch:
        ApplyFixedValues(row);
        return {};
    case ValueKind::Path:
    case ValueKind::Word: {
        // The input option marks a command-line run even when its value fails.
        ApplyFixedValues(row);
        // The short form takes the next argument; the long form its own "=" part.
        if (ArgOption(arguments, index) != QLatin1String(row.longName))
            ++index;
        QString value = ArgValue(arguments, index);
        if (value.isEmpty() || (value.startsWith(QLatin1Char('-')) && !NamesStandardStream(row, value)))
            return {kIncorrectParameters, RefusedValueLine(arguments, optionIndex, index, value)};
        if (row.kind == ValueKind::Path)
            value = QuoteJoin(arguments, index, value);
        StoreOptionValue(row, StripQuotes(value));
        return {};
    }
    default:
        break;
    }
    QString value = ArgValue(arguments, index);
    if (value.isEmpty() || value.startsWith(kEndOfOptions))
        return {kIncorrectParameters, RefusedValueLine(arguments, optionIndex, index, value)};
    // A failing value leaves the option's switches as they were.
    ApplyFixedValues(row);
    if (TakesJoinedText(row))
        value = StripQuotes(QuoteJoin(arguments, index, value));
    if (row.kind == ValueKind::ProfilePath) {
        if (!ReadProfile(value))
            return {kInvalidProfile, ProductShortName + QStringLiteral(": profile file ") + PrintablePath(value) +
                                         QStringLiteral(": ") + ProfileProblem(value)};
        RunSwitches.protectedPaths.push_back({value, FileFault::OutputIsProfile});
        return {};
    }
    StoreOptionValue(row, value);
    return {};
}

// An argument that is no option of the table: an input when it names one,
// else named as ignored, so that a typing error is never silent. An input
// after "--" makes a command-line run as the input option does.
void TakeOtherArgument(const QString &argument, bool optionsEnded, ParseOutcome &outcome)
{
    const bool looksLikeOption = !optionsEnded && TrimBlanks(argument).startsWith(QLatin1Char('-'));
    if (!looksLikeOption && IsInputName(argument)) {
        RunSwitches.inputs << argument;
        if (optionsEnded)
            ConversionJob.commandLineRun = 1;
        return;
    }
    QString why = QStringLiteral("not a Targa or list file, ignored");
    if (looksLikeOption)
        why = FindFirstSwitch({argument}) != FirstSwitch::None
                  ? QStringLiteral("counts only as the first argument, ignored")
                  : QStringLiteral("unknown option, ignored");
    outcome.ignored << ArgumentLine(argument, why);
}

} // namespace

ParseOutcome ParseArguments(const QStringList &arguments)
{
    RunSwitches = {};
    ParseOutcome outcome;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size() && outcome.error.isEmpty(); ++i) {
        if (!optionsEnded && TrimmedArgument(arguments, i) == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        const OptionRow *row = optionsEnded ? nullptr : FindOption(ArgOption(arguments, i));
        if (!row) {
            TakeOtherArgument(arguments[i], optionsEnded, outcome);
            continue;
        }
        const OptionFault fault = ParseOption(*row, arguments, i);
        outcome.error = fault.error;
        outcome.reason = fault.reason;
    }
    if (ConversionJob.commandLineRun && !RunSwitches.inputs.isEmpty())
        ConversionJob.commandLineInput = RunSwitches.inputs.first();
    outcome.quiet = RunSwitches.quiet != 0;
    outcome.pause = RunSwitches.pause != 0;
    return outcome;
}

bool ReadProfile(const QString &path)
{
    IniDocument document;
    if (path.isEmpty() || !ReadIniFile(path, document))
        return false;
    const IniGroup *group = FindIniGroup(document, QStringLiteral("CLI"));
    if (!group)
        return true;
    for (const IniKey &key : group->keys) {
        const OptionRow *row = FindProfileKey(key.name.toUpper());
        if (!row)
            continue;
        ApplyFixedValues(*row);
        if (row->kind == ValueKind::Flag)
            continue;
        // Texts keep their quotes; the mask loses them.
        const QString value = row->kind == ValueKind::Mask ? StripQuotes(key.value) : TrimBlanks(key.value);
        StoreOptionValue(*row, value);
    }
    return true;
}
