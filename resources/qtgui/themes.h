// Icon themes: ZIP archives in the "gfx" folder that replace compiled-in
// pictures. Described by a theme.cfg text with the sections "Theme" (key
// "Name"), "Buttons" and "Icons"; no theme problem is ever reported.
#pragma once

#include "engine/settings/settings.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Theme key (archive name without ".zip") -> display name. Filled once by
// ScanThemes, only read afterwards.
extern QMap<QString, QString> ThemeCatalogue;

// The keys of ThemeCatalogue sorted without regard to case: the order in
// which the preferences list shows the themes and turns a list position back
// into a key.
QStringList SortedThemeKeys();

// Where themes are looked for: the program folder's "gfx", then the installed
// "../share/morvale/gfx".
QStringList DefaultThemeFolders();

// Takes the first of the folders that exists as the theme folder and fills
// ThemeCatalogue from its *.zip files. No folder gives an empty catalogue.
void ScanThemes(const QStringList &folders = DefaultThemeFolders());

// The folder ScanThemes settled on (ending in "/"), "" when there was none.
QString ThemeFolder();

// The theme folder's archive of a key; "" for a key that is not a plain
// file name, so no setting can point outside the folder.
QString ThemeArchivePath(const QString &key);

// The "Name" of the theme's description, read from its first 255 bytes; the
// key itself when the archive is missing, empty or unreadable.
QString ThemeDisplayName(const QString &key);

// The value of a key in a section of a theme.cfg text, or "". Searches ignore
// case, the key matches as a prefix of the line's key, and a line needs a
// CR LF after it to be found.
QString ReadThemeValue(const QString &text, const QString &section, const QString &key);

// Spaces, then tabs, then CRs, then LFs removed from both ends.
QString TrimConfigValue(const QString &text);

// An entry naming a picture: used as written when it contains ".png" (in any
// case), otherwise a stem completed to stem + "_" + pixels + ".png".
QString ResolveThemeEntry(const QString &entry, int pixels);

// 16, 24, 32, 48 or 64 pixels for the toolbar picture size.
int IconPixelSize(UiSize code);

// Reloads the chosen picture sets from the theme InterfaceSettings.uiTheme
// names: buttons and menu icons at 16 pixels (unless the description names an
// exact picture), toolbar icons at IconPixelSize(uiSize). A missing theme
// falls back to the last one scanned (and uiTheme follows). Pictures whose
// entry is missing, too large or undecodable keep their content, and a
// damaged archive changes nothing.
void LoadThemeImages(bool buttons, bool menuIcons, bool toolbarIcons);

// Icon size of a toolbar by its number: stored here and passed to the
// handler the window side registers, which resizes the toolbar and lays it
// out again. 16 until set.
void SetToolbarIconSize(int toolbar, int pixels);
int ToolbarIconSize(int toolbar);
using ToolbarIconSizeHandler = void (*)(int toolbar, int pixels);
void SetToolbarIconSizeHandler(ToolbarIconSizeHandler handler);
