/*
 * Builds the usage text from a fixed table of lines and prints it, or the version, to the console.
 * PrintHelp takes the program's name from the running executable and passes it to HelpLines, which
 * fills the placeholders line by line. HelpLines itself prints nothing, so the text can also be
 * had for another program name.
 */
#include "cli/help_output.h"

#include "engine/settings/formats.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "resources/language.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// %s1% is the program, %s2% an input extension drawn anew for each line.
const char *const kHelpLines[] = {
    " ",
    "Usage: %s1% -i <filename> [options]",
    " ",
    "  %s1% -i example.%s2%",
    "  %s1% -i /tmp/example.%s2%",
    "  %s1% -i /tmp/example.%s2% -o /tmp/converted",
    "  %s1% -i /tmp/example.%s2% -o /tmp/converted --jpg-quality=95",
    " ",
    "Options:",
    " ",
    "  -h, -?, --help            Display this help and exit",
    "  -i FILE, --input=FILE     Set input file",
    "  -o PATH, --output=PATH    Set output folder",
    "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)",
    " ",
    "Advanced options:",
    " ",
    "  --width=NUM               Set output image width",
    "  --height=NUM              Set output image height",
    "  --filename-mask=STR       Define output filename format",
    "  --flip-horizontal         Flip output image horizontally",
    "  --flip-vertical           Flip output image vertically",
    "  --brightness=NUM          Set output image brightness, NUM = -100..100",
    "  --contrast=NUM            Set output image contrast, NUM = -100..100",
    "  --gamma=NUM               Set output image gamma, NUM = 0.01..9.99",
    "  --invert                  Invert output image",
    "  --greyscale               Greyscale output image",
    "  --profile=FILE            Set configuration file with required settings",
    "    ...                     Refer documentation for all available options",
    " ",
    "Other options:",
    " ",
    "  -q, --quiet               Don't print status messages to stdout",
    "  -d, --debug               Print debug information to stdout",
    "  -p, --pause               Pause at exit",
    "  -v, --version             Display version information and exit",
};

QString RandomInputExtension()
{
    // Without extensions there is no valid index to draw, so the placeholder gets an empty string.
    if (InputExtensions.isEmpty())
        return {};
    // The upper bound is exclusive: with two extensions the draw is 0 or 1, so the index stays
    // inside the list.
    return InputExtensions.at(QRandomGenerator::global()->bounded(InputExtensions.size()));
}

} // namespace

QStringList HelpLines(const QString &programName)
{
    QStringList lines;
    // The draw happens for every line, also for those without %s2%, so the examples in one help
    // text may show different extensions.
    for (const char *line : kHelpLines)
        lines << FillPlaceholders(QString::fromLatin1(line), programName, RandomInputExtension());
    return lines;
}

QString ProgramBaseName()
{
    // Only the part after the last dot is dropped: a file called "tool-2.7.bin" gives "tool-2.7".
    return QFileInfo(ProgramFile()).completeBaseName();
}

void PrintHelp()
{
    for (const QString &line : HelpLines(ProgramBaseName()))
        ConsolePrint(line);
}

void PrintVersion()
{
    ConsolePrint(VersionText(InternalVersion));
}
