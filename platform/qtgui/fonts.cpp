/*
 * Decides whether a family name leads to a usable face, and builds a QFont from it. LoadFont goes
 * through CanLoadFont, which secures the GUI application and waits for the font thread before it
 * queries Qt's database.
 */
#include "platform/qtgui/fonts.h"

#include "platform/qtgui/font_configuration.h"
#include "platform/qtgui/gui_application.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

QString ResolvedFamily(const QString &family)
{
    return QFontInfo(QFont(family)).family();
}

} // namespace

bool CanLoadFont(const QString &family)
{
    if (family.trimmed().isEmpty() || !EnsureGuiApplication())
        return false;
    // Qt's font database is filled on the font thread when one runs.
    AwaitFontConfiguration();
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive))
        return true;
    // Any name that cannot exist resolves to the default face.
    static const QString fallback = ResolvedFamily(QStringLiteral("No Such Family 5f3c9a1e"));
    // An alias passes because it resolves to another face than the impossible name does. The
    // default face's own name passes earlier, through the installed list.
    return ResolvedFamily(family).compare(fallback, Qt::CaseInsensitive) != 0;
}

std::optional<QFont> LoadFont(const FontRequest &request)
{
    if (!CanLoadFont(request.family))
        return std::nullopt;
    QFont font(request.family);
    font.setPointSize(request.pointSize < 1 ? 1 : request.pointSize);
    font.setBold(request.bold);
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setStrikeOut(request.strikeOut);
    return font;
}
