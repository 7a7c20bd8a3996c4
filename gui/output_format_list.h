// The list of output formats, shown by the main window (with descriptions)
// and by the preferences' Output page (without).
#pragma once

class QComboBox;

// Adds every non-empty entry of OutputExtensions in upper case (with " (" and
// its FormatTable description ")" when asked) at its index, with the menu
// picture "New" and the index as item data; selects the entry of
// OutputSettings.format (the first when none matches). Does not clear first.
void FillOutputFormatList(QComboBox *list, bool withDescriptions);
