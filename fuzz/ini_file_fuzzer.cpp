// Feeds arbitrary bytes to the INI reader as every caller uses it: the parser
// itself, the number readers over every value, a profile applied to the
// settings, config.ini loaded, and theme.cfg values looked up. What the
// writer makes of a parsed document must read back as the same document.
#include "cli/option_parser.h"
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "resources/configuration.h"
#include "resources/ini_file.h"
#include "resources/qtgui/themes.h"

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

bool SameDocument(const IniDocument &a, const IniDocument &b)
{
    if (a.groups.size() != b.groups.size())
        return false;
    for (size_t g = 0; g < a.groups.size(); ++g) {
        const IniGroup &x = a.groups[g];
        const IniGroup &y = b.groups[g];
        if (x.name != y.name || x.keys.size() != y.keys.size())
            return false;
        for (size_t k = 0; k < x.keys.size(); ++k)
            if (x.keys[k].name != y.keys[k].name || x.keys[k].value != y.keys[k].value)
                return false;
    }
    return true;
}

// The bytes as a file the readers open by name, without touching the disk.
QString MemoryFile(const uint8_t *data, size_t size)
{
    static const int fd = memfd_create("ini", 0);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        abort();
    return QStringLiteral("/proc/self/fd/") + QString::number(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const IniDocument document = ParseIniText(bytes);
    // Every value through every number reader; the sum only keeps the calls.
    uint64_t sum = 0;
    for (const IniGroup &group : document.groups)
        for (const IniKey &key : group.keys)
            sum += uint64_t(ParseIniInteger(key.value)) + uint64_t(ParseIniInteger8(key.value))
                + uint64_t(ParseIniFloat(key.value) != 0);
    if (!SameDocument(document, ParseIniText(FormatIniText(document))))
        abort();

    const QString path = MemoryFile(data, size);
    ResetConversionJob();
    LoadDefaultSettings(true);
    ReadProfile(path);
    LoadConfiguration(path);

    const QString text = QString::fromLatin1(bytes);
    sum += ReadThemeValue(text, QStringLiteral("Theme"), QStringLiteral("Name")).size();
    sum += ReadThemeValue(text, QStringLiteral("Icons"), QStringLiteral("New")).size();
    return sum == 1 ? 1 : 0;
}
