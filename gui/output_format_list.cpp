#include "gui/output_format_list.h"

#include "engine/formats.h"
#include "resources/builtin_images.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

void FillOutputFormatList(QComboBox *list, bool withDescriptions)
{
    const QIcon picture(QPixmap::fromImage(MenuIcons.value(QStringLiteral("New"))));
    int selected = 0;
    for (int i = 0; i < OutputExtensions.size(); ++i) {
        const QString &extension = OutputExtensions.at(i);
        if (extension.isEmpty())
            continue;
        QString text = extension.toUpper();
        const auto row = FormatTable.find(extension);
        if (withDescriptions && row != FormatTable.end())
            text += QStringLiteral(" (") + row->second.description + QStringLiteral(")");
        list->insertItem(std::min(i, list->count()), picture, text, i);
        if (extension == Settings.OutputSettings.format)
            selected = list->findData(i);
    }
    list->setCurrentIndex(list->count() > 0 ? std::max(selected, 0) : -1);
}
