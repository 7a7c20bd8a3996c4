/*
 * Builds the output path of the current file from the filename mask, the job record and the
 * settings. The mask is lower-cased, each placeholder it contains is replaced by the value of the
 * function at the same index, and the folder goes in front. The values are computed at the moment
 * of expansion, so the job's input path, extension, size and counters must be set before a mask
 * that uses them is expanded.
 */
#include "engine/naming.h"

#include "engine/formats.h"
#include "engine/run_state.h"
#include "engine/settings.h"

#include <QDateTime>
#include <QFileInfo>
#include <iterator>

// An entry added, removed or moved here needs the same change in kPlaceholderValues, since the two
// are matched by index alone.
const QStringList PlaceholderList = {
    QStringLiteral("%filename%"), QStringLiteral("%filename[u]%"),
    QStringLiteral("%filename[l]%"), QStringLiteral("%filename[t]%"),
    QStringLiteral("%ext%"), QStringLiteral("%ext[u]%"), QStringLiteral("%ext[t]%"),
    QStringLiteral("%yyyy%"), QStringLiteral("%mm%"), QStringLiteral("%dd%"),
    QStringLiteral("%hh%"), QStringLiteral("%ii%"), QStringLiteral("%ss%"),
    QStringLiteral("%bpp%"), QStringLiteral("%width%"), QStringLiteral("%height%"),
    QStringLiteral("%rnd%"), QStringLiteral("%n%"),
};

namespace {

// Upper-cases the first character (a whole code point) and lower-cases the rest.
QString TitleCase(const QString &text)
{
    if (text.isEmpty())
        return text;
    // A character outside the basic plane takes two UTF-16 units; cutting between them would leave
    // its halves to be cased separately.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first).toLower();
}

QString Padded(int32_t value)
{
    // Pads to at least five digits: 42 gives 00042.
    return QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0'));
}

QString ClockField(const char *format)
{
    // The format is Qt's, where MM is the month and mm the minute; the mask spells these %mm% and
    // %ii%.
    return QDateTime::currentDateTime().toString(QLatin1String(format));
}

QString InputBase() { return FilenameBase(CurrentJob().inputPath); }
QString OutputExtension() { return CurrentJob().conversionType; }

using PlaceholderValue = QString (*)();

// One value per entry of PlaceholderList, in the same order.
const PlaceholderValue kPlaceholderValues[] = {
    [] { return InputBase(); },
    [] { return InputBase().toUpper(); },
    [] { return InputBase().toLower(); },
    [] { return TitleCase(InputBase()); },
    [] { return OutputExtension(); },
    [] { return OutputExtension().toUpper(); },
    [] { return TitleCase(OutputExtension()); },
    [] { return ClockField("yyyy"); },
    [] { return ClockField("MM"); },
    [] { return ClockField("dd"); },
    [] { return ClockField("HH"); },
    [] { return ClockField("mm"); },
    [] { return ClockField("ss"); },
    [] { return QString::number(CurrentJob().outputBpp); },
    [] { return QString::number(CurrentJob().resultWidth); },
    [] { return QString::number(CurrentJob().resultHeight); },
    [] { return Padded(CurrentJob().randomNumber); },
    [] { return Padded(CurrentJob().fileCounter); },
};

static_assert(std::size(kPlaceholderValues) == 18);

} // namespace

QString ExpandPlaceholder(const QString &text, const QString &placeholder)
{
    const qsizetype index = PlaceholderList.indexOf(placeholder.toLower());
    if (index < 0 || index >= qsizetype(std::size(kPlaceholderValues)))
        return text;
    QString result = text;
    return result.replace(placeholder, kPlaceholderValues[index](), Qt::CaseInsensitive);
}

QString ExpandFilenameMask()
{
    // Lower-casing affects the mask's literal text too: Photo_%N% with counter 7 gives
    // photo_00007. Upper case in the result comes from the inserted values.
    QString mask = CurrentSettings().AdvancedSettings.filenameMask.toLower();
    if (mask.isEmpty())
        mask = QStringLiteral("%filename%.%ext%");
    for (const QString &placeholder : PlaceholderList)
        if (mask.contains(placeholder, Qt::CaseInsensitive))
            mask = ExpandPlaceholder(mask, placeholder);
    return mask;
}

QString OutputFolderFor()
{
    // An empty output folder puts each output beside its own input.
    QString path = CurrentJob().outputFolder;
    if (path.isEmpty())
        path = QFileInfo(CurrentJob().inputPath).absolutePath() + QLatin1Char('/');
    const QString &relative = CurrentJob().relativeFolder;
    if (CurrentSettings().AdvancedSettings.keepSubfolders && !relative.isEmpty()) {
        // Appended without a separator, so the path must already end in "/": /out/ and a/b give
        // /out/a/b/.
        path += relative;
        if (!relative.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
    }
    return path;
}

QString OutputPathFor(const QString &fileName)
{
    return OutputFolderFor() + fileName;
}

QString OutputPathFor()
{
    return OutputPathFor(ExpandFilenameMask());
}

QString FilenameBase(const QString &path)
{
    // Without a "/" the search gives -1 and the whole text is kept. Only the last extension goes:
    // /in/a.tar.gz gives a.tar.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

bool IsPlainFileName(const QString &name)
{
    // A NUL would cut the path short once it reaches a system call as a C string.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}
