/*
 * Fills a format list from a list of extensions and selects the one stored in the settings. Each
 * item carries its index in the extension list as data, since skipped empty entries make the
 * position in the box differ from it.
 */
#include "gui/format_lists.h"

#include "engine/formats.h"
#include "resources/builtin_images.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

namespace {

void FillFormatList(QComboBox *list, const QStringList &extensions, const QString &current, bool withDescriptions)
{
    const QIcon picture(QPixmap::fromImage(MenuIcons.value(QStringLiteral("New"))));
    int selected = 0;
    for (int i = 0; i < extensions.size(); ++i) {
        const QString &extension = extensions.at(i);
        if (extension.isEmpty())
            continue;
        QString text = extension.toUpper();
        const auto row = FormatTable.find(extension);
        if (withDescriptions && row != FormatTable.end())
            text += QStringLiteral(" (") + row->second.description + QStringLiteral(")");
        // With "a", "", "c" the last entry has index 2 but only one item precedes it, so it goes
        // to position 1 with data 2. ConvertAction reads that data as the index into
        // OutputExtensions.
        list->insertItem(std::min(i, list->count()), picture, text, i);
        if (extension == current)
            selected = list->findData(i);
    }
    // An empty box gets -1, Qt's value for no selection.
    list->setCurrentIndex(list->count() > 0 ? std::max(selected, 0) : -1);
}

} // namespace

void FillOutputFormatList(QComboBox *list, bool withDescriptions)
{
    FillFormatList(list, OutputExtensions, Settings.OutputSettings.format, withDescriptions);
}

void FillInputFormatList(QComboBox *list)
{
    FillFormatList(list, InputExtensions, Settings.InputSettings.format, false);
}
