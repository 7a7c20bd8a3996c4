// Feeds arbitrary bytes to the icon theme reader as an archive in a theme
// folder: the catalogue scan (display name from theme.cfg), then the loading
// of every picture set, which walks the archive, reads theme.cfg and decodes
// the named pictures under their size limits.
#include "engine/settings/default_settings.h"
#include "engine/settings/settings.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {
QTemporaryDir *themeFolder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    themeFolder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/theme-fuzz-XXXXXX"));
    if (!themeFolder->isValid())
        abort();
    LoadDefaultSettings(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile archive(themeFolder->filePath(QStringLiteral("fuzz.zip")));
    if (!archive.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || archive.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        abort();
    archive.close();
    ScanThemes({themeFolder->path()});
    Settings.InterfaceSettings.uiTheme = QStringLiteral("fuzz");
    Settings.InterfaceSettings.uiSize = UiSize(size % 5);
    ButtonImages.clear();
    MenuIcons.clear();
    ToolbarIcons.clear();
    LoadThemeImages(true, true, true);
    return 0;
}
