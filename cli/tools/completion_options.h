// What a shell completes for each option: its names, how its value is given
// and what the value can be. Built from the option table and the
// first-argument switches, so a new option is completed without more code.
#pragma once

#include <QStringList>
#include <vector>

enum class ValueForm {
    None,      // a flag
    Equals,    // --name=VALUE
    Separate,  // -n VALUE (the short form), --name=VALUE (the long form)
    Optional,  // -n [VALUE]: a first-argument switch with an optional folder
};

enum class ValueCompletion {
    Nothing,     // free text or a number
    Words,       // one of words
    InputFiles,  // folders and the files an input may name
    Folders,
    AnyFile,
};

struct CompletedOption {
    QStringList names;  // lower case, the short name first
    ValueForm form = ValueForm::None;
    ValueCompletion completion = ValueCompletion::Nothing;
    QStringList words;
};

std::vector<CompletedOption> CompletedOptions();

// The extensions an input may have (Targa and list files), lower case.
QStringList InputFileExtensions();

// The short name (e.g. "-i") and the long name ("--input") of an option; empty when it has none.
QString ShortName(const CompletedOption &option);
QString LongName(const CompletedOption &option);
