// The output format drop-down lists of the main window and the preferences.
#pragma once

#include <QIcon>

class QComboBox;

// Fills a drop-down list with the output formats ("JPG", with descriptions
// "JPG (JPEG File Format)"), each with the picture "New" and its index in
// OutputExtensions as data, and selects OutputSettings.format.
void FillOutputFormatList(QComboBox *list, bool withDescriptions);

// The picture of every entry of those lists ("New" of the menu icons).
QIcon OutputFormatPicture();
