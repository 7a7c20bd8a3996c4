/*
 * Fills the preferences lists whose entries come from themes, formats or comma-separated settings,
 * and strips typed text. The list functions append their entries and then select the one that
 * matches the stored value. They do not clear the list first, so each needs an empty one; a second
 * call would double the entries.
 */
#include "gui/preferences/fill.h"

#include "engine/settings/formats.h"
#include "engine/qtgui/colour_qt.h"
#include "gui/preferences/colours.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

namespace {

QString PreferencesText(const char *key)
{
    return Translate(QStringLiteral("Preferences"), QLatin1String(key));
}

} // namespace

void FillThemeList(QComboBox *list)
{
    const QStringList keys = SortedThemeKeys();
    if (keys.isEmpty()) {
        list->addItem(PreferencesText("None"));
        list->setCurrentIndex(0);
        return;
    }
    int selected = 0;
    for (int i = 0; i < keys.size(); ++i) {
        list->addItem(ThemeCatalogue.value(keys.at(i)));
        // Entries show the theme's name and carry no key, so position i is the only link back to
        // `keys`. A stored theme that is not installed leaves the first entry selected.
        if (keys.at(i) == Settings.InterfaceSettings.uiTheme)
            selected = i;
    }
    list->setCurrentIndex(selected);
}

void FillInputFormatList(QComboBox *list)
{
    const QIcon picture(QPixmap::fromImage(MenuIcons.value(QStringLiteral("New"))));
    int selected = 0;
    for (int i = 0; i < InputExtensions.size(); ++i) {
        const QString &extension = InputExtensions.at(i);
        if (extension.isEmpty())
            continue;
        // The item data keeps the index into InputExtensions because skipped empty extensions
        // shift the positions: with "" at 0 and "jpg" at 1, JPG is entry 0 but holds 1.
        list->addItem(picture, extension.toUpper(), i);
        if (extension == Settings.InputSettings.format)
            selected = list->count() - 1;
    }
    list->setCurrentIndex(list->count() > 0 ? selected : -1);
}

void FillBitDepthList(QComboBox *list, const QString &extension, int depth)
{
    list->addItem(PreferencesText("Auto"));
    const auto row = FormatTable().find(extension);
    if (row != FormatTable().end()) {
        // Trimming matters for the exact search below: "8, 24" gives the entries "8" and "24", and
        // depth 24 would not match " 24".
        for (const QString &allowed : row->second.allowedBpp.split(QLatin1Char(','), Qt::SkipEmptyParts))
            list->addItem(allowed.trimmed());
    }
    list->setCurrentIndex(depth == 0 ? 0 : list->findText(QString::number(depth), Qt::MatchExactly));
}

void FillColorList(QComboBox *list, const QString &colours, const QString &selected)
{
    for (const QString &element : colours.split(QLatin1Char(','))) {
        const QString hex = element.trimmed();
        if (hex.isEmpty())
            continue;
        const QColor colour = ToQColor(HexToColor(hex));
        list->addItem(SwatchIcon(16, 16, colour), ColorName(hex), colour);
    }
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    // The search compares colours, not digits; without a match the first entry stays selected.
    const int stored = list->findData(ToQColor(HexToColor(selected)));
    if (stored >= 0)
        list->setCurrentIndex(stored);
}

void FillFontList(QComboBox *list)
{
    WatermarkSettings &w = Settings.WatermarkSettings;
    // Filling changes Settings here: `w` is a reference, so an empty font list is stored as the
    // current font.
    if (w.fonts.isEmpty())
        w.fonts = w.font;
    for (const QString &element : w.fonts.split(QLatin1Char(','))) {
        const QString name = element.trimmed();
        if (!name.isEmpty())
            list->addItem(name);
    }
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    const int stored = list->findText(w.font, Qt::MatchFixedString);
    if (stored >= 0)
        list->setCurrentIndex(stored);
}

// " a\tb \n" becomes "ab": the first trim takes the leading space, removing the tab and line break
// leaves "ab ", and the second trim takes the last space. Words parted only by a tab or line break
// are joined.
QString SanitizeText(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Spaces are trimmed again once the line breaks are gone, so a pasted
    // "text \n" does not keep its trailing space.
    const auto trimSpaces = [](QString &value) {
        while (value.startsWith(QLatin1Char(' ')))
            value.remove(0, 1);
        while (value.endsWith(QLatin1Char(' ')))
            value.chop(1);
    };
    QString result = text;
    trimSpaces(result);
    result.remove(QLatin1Char('\t'));
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    trimSpaces(result);
    return result;
}
