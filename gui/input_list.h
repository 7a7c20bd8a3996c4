// The current input file and the output folder with its recent list.
#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>

// The file requester, opened in the folder of the current or the last input;
// true when the chosen file was accepted by AddInputFile.
bool SelectInputFile();

// Notes the folder of an input taken, where the requester opens next.
void RememberInputFolder(const QString &path);

// The requester's filter in Qt's syntax: all supported patterns, one entry
// per format description, then all files.
QString InputFileFilter();

// The folder requester; the chosen folder (with its closing "/") becomes the
// output folder and the newest recent one.
void SelectOutputFolder();

// Puts folder first in FileSettings.recentOutFolders, drops its duplicates
// (by FolderFingerprint) and cuts the list to AdvancedSettings.outFoldersNumber.
// False when folder is empty.
bool AddRecentOutputFolder(const QString &folder);

// CRC-32 of the UTF-8 bytes of the upper-cased text: two folder texts with
// the same fingerprint count as the same folder.
uint32_t FolderFingerprint(const QString &folder);

// The picture of every entry of the output folder list.
QIcon RecentFolderPicture();

// Refills the main window's output folder list from the recent folders and
// selects ConversionJob.outputFolder; nothing changes when there are none.
void RefreshRecentFolderList();
