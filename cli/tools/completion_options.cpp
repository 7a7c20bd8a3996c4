/*
 * Builds the list of options that the completion scripts are written from. CompletedOptions puts
 * the first-argument switches in front and then turns each row of the option table into one entry,
 * in table order. The row's kind decides how the value is given; its keyword list, its run field
 * or its kind decides what is offered for it. ShortName and LongName read the finished entries and
 * rely on the short name standing first.
 */
#include "cli/tools/completion_options.h"

#include "cli/command_line.h"
#include "cli/input_files.h"
#include "cli/option_table.h"
#include "engine/records/job_record.h"
#include "engine/settings/formats.h"

namespace {

// The options whose value is a file, a folder or an output extension; the
// others are told by their keyword list or take free text.
ValueCompletion CompletionOfRun(RunField run)
{
    switch (run) {
    case RunField::Input: return ValueCompletion::InputFiles;
    case RunField::Output: return ValueCompletion::Folders;
    // Only says that words are offered; FromRow fills in the output extensions, as such a row has
    // no keyword list.
    case RunField::Conversion: return ValueCompletion::Words;
    default: return ValueCompletion::Nothing;
    }
}

ValueForm FormOfKind(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Flag:
    case ValueKind::Switch:
        return ValueForm::None;
    case ValueKind::Path:
    case ValueKind::Word:
        return ValueForm::Separate;
    // Whole numbers, masks and profile files land here too, since each is given after "=".
    default:
        return ValueForm::Equals;
    }
}

CompletedOption FromRow(const OptionRow &row)
{
    CompletedOption option;
    if (row.shortName)
        option.names << QString::fromLatin1(row.shortName).toLower();
    option.names << QString::fromLatin1(row.longName).toLower();
    option.form = FormOfKind(row.kind);
    // An option without a value is complete with its names; its completion stays Nothing.
    if (option.form == ValueForm::None)
        return option;
    option.completion = CompletionOfRun(row.run);
    // A keyword list wins over what the run field suggested.
    if (row.keywords) {
        option.completion = ValueCompletion::Words;
        for (const Keyword &keyword : *row.keywords)
            option.words << QString::fromLatin1(keyword.word).toLower();
    } else if (option.completion == ValueCompletion::Words) {
        option.words = OutputExtensions;
    } else if (row.kind == ValueKind::ProfilePath) {
        option.completion = ValueCompletion::AnyFile;
    }
    return option;
}

// One entry per name of a first-argument switch ("-v" and "--version" alike).
void AddFirstSwitches(std::vector<CompletedOption> &options)
{
    for (const FirstSwitchRow &row : FirstSwitchRows()) {
        CompletedOption option;
        option.names << QString::fromLatin1(row.name).toLower();
        // The one first-argument switch that takes a value, a folder that may be left out.
        if (row.which == FirstSwitch::Screenshot) {
            option.form = ValueForm::Optional;
            option.completion = ValueCompletion::Folders;
        }
        options.push_back(option);
    }
}

} // namespace

std::vector<CompletedOption> CompletedOptions()
{
    ResetConversionJob();
    std::vector<CompletedOption> options;
    AddFirstSwitches(options);
    for (const OptionRow &row : OptionTable)
        options.push_back(FromRow(row));
    return options;
}

QStringList InputFileExtensions()
{
    return AcceptedInputExtensions + ListFileExtensions();
}

QString ShortName(const CompletedOption &option)
{
    // The list must not be empty. An option with a long name only has that name in first place, so
    // the double dash tells that there is no short one.
    const QString &first = option.names.constFirst();
    return first.startsWith(QLatin1String("--")) ? QString() : first;
}

QString LongName(const CompletedOption &option)
{
    const QString &last = option.names.constLast();
    return last.startsWith(QLatin1String("--")) ? last : QString();
}
