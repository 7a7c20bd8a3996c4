// Fill operations of the preferences window's lists that are not plain
// enumerations.
#pragma once

#include <QString>

class QComboBox;

// Display names of the installed themes in the order of SortedThemeKeys();
// the entry of InterfaceSettings.uiTheme selected (else the first); "None"
// alone when no theme is installed.
void FillThemeList(QComboBox *list);

// The non-empty InputExtensions in upper case with the picture "New", item
// data = index; the entry of InputSettings.format selected (else the first).
void FillInputFormatList(QComboBox *list);

// "Auto", then the format's allowed depths; `depth` 0 selects "Auto", another
// depth its entry, and a depth without an entry leaves no selection.
void FillBitDepthList(QComboBox *list, const QString &extension, int depth);

// One entry per colour of the comma-separated list: its name, a 16 x 16
// swatch and the colour as item data; the first entry selected, then the
// first one holding `selected`.
void FillColorList(QComboBox *list, const QString &colours, const QString &selected);

// The names of WatermarkSettings.fonts (which becomes WatermarkSettings.font
// when empty); the first selected, then the one matching font ignoring case.
void FillFontList(QComboBox *list);

// Leading and trailing spaces removed, then every tab, CR and LF, then the
// spaces that now end the text.
QString SanitizeText(const QString &text);
