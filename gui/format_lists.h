// The lists of input and output formats: the main window's output format
// list (with descriptions) and the preferences' Input and Output pages.
#pragma once

class QComboBox;

// Adds every non-empty entry of OutputExtensions in upper case (with " (" and
// its FormatTable description ")" when asked) at its index, with the menu
// picture "New" and the index as item data; selects the entry of
// OutputSettings.format (the first when none matches). Does not clear first.
void FillOutputFormatList(QComboBox *list, bool withDescriptions);

// The same for InputExtensions and InputSettings.format, without descriptions.
void FillInputFormatList(QComboBox *list);
