/*
 * Fills the output format lists and selects the format now in the settings.
 */
#include "gui/output_format_list.h"

#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "resources/qtgui/builtin_images.h"

#include <QComboBox>

QIcon OutputFormatPicture()
{
    return QIcon(QPixmap::fromImage(MenuIcons.value(QLatin1String("New"))));
}

void FillOutputFormatList(QComboBox *list, bool withDescriptions)
{
    // A stored format that matches no entry leaves the first one selected.
    int selected = 0;
    for (int i = 0; i < OutputExtensions.size(); ++i) {
        const QString &extension = OutputExtensions[i];
        if (extension.isEmpty())
            continue;
        QString text = extension.toUpper();
        const auto format = FormatTable().find(extension);
        if (withDescriptions && format != FormatTable().end())
            text += QStringLiteral(" (") + format->second.description + QLatin1Char(')');
        // Skipped empty extensions make list positions differ from table indexes, so the index
        // travels as item data. With "" at 0 and "jpg" at 1, "JPG" sits at position 0 with data 1.
        list->addItem(OutputFormatPicture(), text, i);
        if (extension == Settings.OutputSettings.format)
            selected = list->count() - 1;
    }
    list->setCurrentIndex(selected);
}
