/*
 * Runs the requesters for the input file and the output folder and keeps the recent output folders
 * as one tab-separated string in the settings. A chosen input goes to AddInputFile, and a path
 * noted through RememberInputFolder decides where the next file requester opens. That note lives
 * in this module for the length of the process, while the recent folders travel with Settings. The
 * combo box is only a view, refilled from the settings string.
 */
#include "gui/input_list.h"

#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "gui/dialogs.h"
#include "gui/main_window_controls.h"
#include "gui/window_job.h"
#include "platform/paths.h"
#include "resources/ini_file.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>

#include <zlib.h>

namespace {

// The recent folders, at most the configured number of fields looked at.
QStringList RecentFolderFields()
{
    // Splitting an empty string yields one empty field, not none, so both callers skip empty
    // items. Such fields still count towards the limit.
    const QStringList fields = Settings.FileSettings.recentOutFolders.split(QLatin1Char('\t'));
    QStringList items;
    for (int i = 0; i < Settings.AdvancedSettings.outFoldersNumber && i < fields.size(); ++i)
        items << TrimCharacter(fields[i], QLatin1Char(' '));
    return items;
}

QString FolderPart(const QString &path)
{
    // Without a "/" lastIndexOf gives -1, so the result is empty; "/a/b.tga" gives "/a/".
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString lastInputFolder;

// The folder of the input in the field, else of the last input taken, else
// the home folder: never the process's working folder.
QString InputRequesterStart()
{
    // The field may hold a half-typed path, so its folder counts only if it exists on disk. A bare
    // "b.tga" has no folder part and falls through to the last input's folder.
    const QString typed = MainWindow.inputField ? MainWindow.inputField->text().trimmed() : QString();
    const QString folder = typed.isEmpty() ? QString() : FolderPart(typed);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    if (!lastInputFolder.isEmpty() && QFileInfo(lastInputFolder).isDir())
        return lastInputFolder;
    return WithTrailingSlash(QDir::homePath());
}

} // namespace

QString InputFileFilter()
{
    QStringList allPatterns;
    QMap<QString, QString> byDescription;
    for (const QString &extension : AcceptedInputExtensions) {
        const auto row = InputFormatMap().find(extension);
        // An extension missing from the format map gets an entry of its own under its upper-cased
        // name.
        const QString description = row == InputFormatMap().end() ? extension.toUpper() : row->second.description;
        const QString pattern = QStringLiteral("*.") + extension;
        allPatterns << pattern;
        QString &patterns = byDescription[description];
        // Later extensions go in front: "a" then "b" under one description give "*.b *.a". The map
        // sorts the entries by description, whatever the order of the extensions.
        patterns = patterns.isEmpty() ? pattern : pattern + QLatin1Char(' ') + patterns;
    }
    QStringList entries{Translate(QStringLiteral("Dialog"), QStringLiteral("All Supported Files")) +
                        QStringLiteral(" (") + allPatterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
    for (auto entry = byDescription.cbegin(); entry != byDescription.cend(); ++entry)
        entries << entry.key() + QStringLiteral(" (") + entry.value() + QLatin1Char(')');
    // "*": files without a dot in their name are files too.
    entries << Translate(QStringLiteral("Dialog"), QStringLiteral("All Files")) + QStringLiteral(" (*)");
    return entries.join(QStringLiteral(";;"));
}

bool SelectInputFile()
{
    const QString chosen = AskForFile(Translate(QStringLiteral("Dialog"), QStringLiteral("Select Input Files")),
                                      InputRequesterStart(), InputFileFilter());
    bool accepted = false;
    if (!chosen.isEmpty()) {
        accepted = AddInputFile(chosen);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 2);
    }
    // Done after a cancelled requester too, not only after an accepted file.
    WindowJob.inputPath.clear();
    LayoutMainWindow();
    return accepted;
}

void SelectOutputFolder()
{
    QString start = ConversionJob.outputFolder;
    // The folder shown in the list wins over the job's.
    if (MainWindow.outputFolderList && !MainWindow.outputFolderList->currentText().isEmpty())
        start = FolderPart(MainWindow.outputFolderList->currentText());
    // The requester gives the folder without its closing separator; the
    // recent list keeps folders with it, so the two forms never both appear.
    const QString chosen = AskForFolder(Translate(QStringLiteral("Dialog"), QStringLiteral("Select Output Folder")), start);
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir()) {
        const QString folder = WithTrailingSlash(chosen);
        // Both the recent string and the job's folder must be set before the refresh, which reads
        // its entries from one and its selection from the other.
        AddRecentOutputFolder(folder);
        ConversionJob.outputFolder = folder;
        RefreshRecentFolderList();
    }
    LayoutMainWindow();
}

void RememberInputFolder(const QString &path)
{
    lastInputFolder = FolderPart(path);
}

QIcon RecentFolderPicture()
{
    return QIcon(QPixmap::fromImage(MenuIcons.value(QStringLiteral("FavFolder"))));
}

uint32_t FolderFingerprint(const QString &folder)
{
    // Upper-casing makes "/Out/" and "/OUT/" match; "/out" and "/out/" still differ, hence the
    // closing slash added before a chosen folder is stored.
    const QByteArray bytes = folder.toUpper().toUtf8();
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

bool AddRecentOutputFolder(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const uint32_t key = FolderFingerprint(folder);
    const int limit = Settings.AdvancedSettings.outFoldersNumber;
    // With a limit of 3 and A, B, C stored, adding B gives B, A, C, and adding D gives D, A, B.
    QStringList kept{folder};
    for (const QString &item : RecentFolderFields())
        if (!item.isEmpty() && kept.size() <= limit - 1 && FolderFingerprint(item) != key)
            kept << item;
    Settings.FileSettings.recentOutFolders = kept.join(QLatin1Char('\t'));
    return true;
}

void RefreshRecentFolderList()
{
    QComboBox *list = MainWindow.outputFolderList;
    // Returning before the clear leaves the entries already shown in place.
    if (list == nullptr || Settings.FileSettings.recentOutFolders.isEmpty())
        return;
    list->clear();
    // Stays at the newest folder when the job's folder is not in the list.
    int selected = 0;
    const QIcon picture = RecentFolderPicture();
    for (const QString &item : RecentFolderFields()) {
        if (item.isEmpty())
            continue;
        list->addItem(picture, item);
        // The index comes from the list's count because skipped empty fields would shift a loop
        // counter. The match is by exact text, not by fingerprint.
        if (item == ConversionJob.outputFolder)
            selected = list->count() - 1;
    }
    // Selecting from code does not emit activated, so the job's output folder stays as it was.
    list->setCurrentIndex(selected);
}
