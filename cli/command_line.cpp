#include "cli/command_line.h"

#include "engine/formats.h"
#include "engine/settings.h"
#include "resources/language.h"

#include <cstdio>
#include <cstdlib>

void CommandLineEntry(const QStringList &arguments)
{
    if (arguments.isEmpty())
        return;
    BuildInputFormatMap();
    BuildFormatTable();
    ResetConversionJob();
    LoadDefaultSettings(true);
    BuildLanguageTable();
    // The option parser and the console run plug in here.
    std::printf("%s\n", ProductTitle().toUtf8().constData());
    std::printf("Engine tables built: %zu input extensions, %zu output formats.\n",
                InputFormatMap.size(), FormatTable.size());
    std::fflush(stdout);
    std::exit(0);
}
