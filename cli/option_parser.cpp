#include "cli/option_parser.h"

#include "cli/arguments.h"
#include "cli/input_files.h"
#include "cli/option_table.h"
#include "engine/formats.h"
#include "engine/protected_files.h"
#include "resources/ini_file.h"

namespace {

const QString kIncorrectParameters = QStringLiteral("Incorrect number of parameters");
const QString kInvalidProfile = QStringLiteral("Invalid profile file");

bool IsInputRow(const OptionRow &row)
{
    return row.run == RunField::Input;
}

// A text setting's value, or a profile path, may be spread over several arguments.
bool TakesJoinedText(const OptionRow &row)
{
    return row.kind == ValueKind::ProfilePath || (row.setting && row.setting->field.kind == FieldKind::Text);
}

// The arguments right after the input option's value, up to the next one that
// begins with "-", are further inputs when they name an input or a list file;
// others are skipped as any stray argument is. Each input option starts anew.
void CollectFurtherInputs(const QStringList &arguments, qsizetype index)
{
    RunSwitches.furtherInputs.clear();
    for (qsizetype next = index + 1; next < arguments.size(); ++next) {
        if (TrimmedArgument(arguments, next).startsWith(QLatin1Char('-')))
            break;
        if (IsFurtherInputName(arguments[next]))
            RunSwitches.furtherInputs << arguments[next];
    }
}

// Handles the option at index; returns the error text, empty when none.
QString ParseOption(const OptionRow &row, const QStringList &arguments, qsizetype &index)
{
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
        if (value.isEmpty() || value.startsWith(QLatin1Char('-')))
            return kIncorrectParameters;
        if (row.kind == ValueKind::Path)
            value = QuoteJoin(arguments, index, value);
        StoreOptionValue(row, StripQuotes(value));
        if (IsInputRow(row))
            CollectFurtherInputs(arguments, index);
        return {};
    }
    default:
        break;
    }
    QString value = ArgValue(arguments, index);
    if (value.isEmpty() || value.startsWith(QLatin1String("--")))
        return kIncorrectParameters;
    // A failing value leaves the option's switches as they were.
    ApplyFixedValues(row);
    if (TakesJoinedText(row))
        value = StripQuotes(QuoteJoin(arguments, index, value));
    if (row.kind == ValueKind::ProfilePath) {
        if (!ReadProfile(value))
            return kInvalidProfile;
        ProtectFromOutputs(value, FileFault::OutputIsProfile);
        return {};
    }
    StoreOptionValue(row, value);
    return {};
}

} // namespace

ParseOutcome ParseArguments(const QStringList &arguments)
{
    RunSwitches = {};
    ParseOutcome outcome;
    for (qsizetype i = 0; i < arguments.size() && outcome.error.isEmpty(); ++i) {
        const OptionRow *row = FindOption(ArgOption(arguments, i));
        if (row)
            outcome.error = ParseOption(*row, arguments, i);
    }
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
