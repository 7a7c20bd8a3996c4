// Program and per-user folders. Every folder path returned here ends in "/".
#pragma once

#include <QString>

// Full path of the running executable.
QString ProgramFile();

// Folder of the running executable.
QString ProgramFolder();

// The per-user application-data folder: $XDG_CONFIG_HOME, else ~/.config.
QString ApplicationDataFolder();

// ApplicationDataFolder() + brand + "/" + shortName + "/", creating the two
// sub-folders where nothing of that name exists. Creation failures are not
// reported; the composed path is returned all the same.
QString ConfigurationFolder(const QString &brand, const QString &shortName);

// The folder a path ends in "/" (an empty text stays empty).
QString WithTrailingSlash(const QString &folder);
