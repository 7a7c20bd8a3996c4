/*
 * Builds an output's name from the run's filename mask and joins it to the folder the output
 * belongs in. A placeholder is looked up in PlaceholderList, and its position there picks the
 * function in kPlaceholderValues that reads the value from the run, the file's record or the
 * clock. The two-argument OutputPathFor expands the mask and passes the name on to the other
 * overload, which puts the folder in front of it. The record's depth, size, counter and random
 * number have to be set before the expansion, because they are read at that moment.
 */
#include "engine/output/naming.h"

#include "engine/records/job_record.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings.h"

#include <QDateTime>
#include <QFileInfo>
#include <iterator>

// A position here selects the value function of the same position, so an entry added or moved
// needs the same change there. The entries stay in lower case because ExpandPlaceholder searches
// for the lower-cased placeholder.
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
    // at(0) needs a first character, so empty text has to leave before it.
    if (text.isEmpty())
        return text;
    // A character outside the basic plane takes two UTF-16 units, and cutting between them would
    // keep it from being upper-cased. Otherwise one unit is taken: "hOLIDAY one" splits after "h"
    // and becomes "Holiday one".
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first).toLower();
}

QString Padded(int32_t value)
{
    // Five is a minimum width: 42 gives "00042", while 123456 keeps its six digits.
    return QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0'));
}

QString ClockField(const char *format)
{
    // Local time. Qt tells MM, the month, from mm, the minute, by case alone, which is why %mm%
    // asks for the first and %ii% for the second.
    return QDateTime::currentDateTime().toString(QLatin1String(format));
}

QString InputBase(const FileJobRecord &job) { return FilenameBase(job.inputPath); }
QString OutputExtension(const RunRecord &run) { return run.job.conversionType; }

using PlaceholderValue = QString (*)(const RunRecord &run, const FileJobRecord &job);

// One value per entry of PlaceholderList, in the same order.
const PlaceholderValue kPlaceholderValues[] = {
    [](const RunRecord &, const FileJobRecord &job) { return InputBase(job); },
    [](const RunRecord &, const FileJobRecord &job) { return InputBase(job).toUpper(); },
    [](const RunRecord &, const FileJobRecord &job) { return InputBase(job).toLower(); },
    [](const RunRecord &, const FileJobRecord &job) { return TitleCase(InputBase(job)); },
    [](const RunRecord &run, const FileJobRecord &) { return OutputExtension(run); },
    [](const RunRecord &run, const FileJobRecord &) { return OutputExtension(run).toUpper(); },
    [](const RunRecord &run, const FileJobRecord &) { return TitleCase(OutputExtension(run)); },
    [](const RunRecord &, const FileJobRecord &) { return ClockField("yyyy"); },
    [](const RunRecord &, const FileJobRecord &) { return ClockField("MM"); },
    [](const RunRecord &, const FileJobRecord &) { return ClockField("dd"); },
    [](const RunRecord &, const FileJobRecord &) { return ClockField("HH"); },
    [](const RunRecord &, const FileJobRecord &) { return ClockField("mm"); },
    [](const RunRecord &, const FileJobRecord &) { return ClockField("ss"); },
    [](const RunRecord &, const FileJobRecord &job) { return QString::number(job.outputBpp); },
    [](const RunRecord &, const FileJobRecord &job) { return QString::number(job.resultWidth); },
    [](const RunRecord &, const FileJobRecord &job) { return QString::number(job.resultHeight); },
    [](const RunRecord &, const FileJobRecord &job) { return Padded(job.randomNumber); },
    [](const RunRecord &, const FileJobRecord &job) { return Padded(job.fileCounter); },
};

// This counts the functions only. PlaceholderList is filled at run time and can't be compared
// here, so its length and order have to be matched by hand.
static_assert(std::size(kPlaceholderValues) == 18);

} // namespace

QString ExpandPlaceholder(const QString &text, const QString &placeholder, const RunRecord &run,
                          const FileJobRecord &job)
{
    // The lookup and the replacement both ignore case, so %Width% works in a text that was not
    // lower-cased. The value is computed once per call, and all its occurrences in the text get
    // the same one.
    const qsizetype index = PlaceholderList.indexOf(placeholder.toLower());
    // An unknown placeholder gives -1 and leaves the text as it was; the upper bound does the same
    // for one listed without a function.
    if (index < 0 || index >= qsizetype(std::size(kPlaceholderValues)))
        return text;
    QString result = text;
    return result.replace(placeholder, kPlaceholderValues[index](run, job), Qt::CaseInsensitive);
}

QString ExpandFilenameMask(const RunRecord &run, const FileJobRecord &job)
{
    // This lower-cases the mask's literal text too: "IMG_%FILENAME%" becomes "img_%filename%".
    // Values go in afterwards and keep their own case.
    QString mask = run.settings.AdvancedSettings.filenameMask.toLower();
    // With the fallback, photo.png converted to jpg is named photo.jpg.
    if (mask.isEmpty())
        mask = QStringLiteral("%filename%.%ext%");
    // The closing percent sign keeps %filename% from matching inside %filename[u]%, so neither
    // needs to come first.
    for (const QString &placeholder : PlaceholderList)
        if (mask.contains(placeholder, Qt::CaseInsensitive))
            mask = ExpandPlaceholder(mask, placeholder, run, job);
    return mask;
}

QString OutputFolderFor(const RunRecord &run, const FileJobRecord &job)
{
    // An empty output folder puts each output beside its own input.
    QString path = run.job.outputFolder;
    // absolutePath ends without a slash, hence the one added. A configured folder is taken as it
    // stands and must bring its own, since the next part is appended directly.
    if (path.isEmpty())
        path = QFileInfo(job.inputPath).absolutePath() + QLatin1Char('/');
    const QString &relative = job.relativeFolder;
    if (run.settings.AdvancedSettings.keepSubfolders && !relative.isEmpty()) {
        // "/out/" with "2020/trip" gives "/out/2020/trip/"; a relative folder that already ends in
        // a slash gets no second one.
        path += relative;
        if (!relative.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
    }
    return path;
}

QString OutputPathFor(const QString &fileName, const RunRecord &run, const FileJobRecord &job)
{
    return OutputFolderFor(run, job) + fileName;
}

QString OutputPathFor(const RunRecord &run, const FileJobRecord &job)
{
    return OutputPathFor(ExpandFilenameMask(run, job), run, job);
}

QString FilenameBase(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the name starts at 0 and is the whole path.
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Searching the name alone keeps a dot in a folder from counting. "archive.tar.gz" gives
    // "archive.tar", and ".profile" gives an empty base.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

bool IsPlainFileName(const QString &name)
{
    // A NUL would end the name early in system calls that take C strings. Dots within a longer
    // name, as in "a..b", are accepted.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}
