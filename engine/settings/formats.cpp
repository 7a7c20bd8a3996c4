/*
 * Builds the input and output format tables and decides whether a file name has an accepted
 * extension. The input map comes from the constant rows here and the output map from
 * OutputFormatRows. RebuildAcceptedInputExtensions expands each family in InputExtensions into its
 * extensions through the input map and stores the list that IsAcceptedInputFile reads. It
 * therefore has to run before the first check, and again whenever InputExtensions changes.
 */
#include "engine/settings/formats.h"

#include "engine/settings/settings_catalogue.h"

// Empty until the first rebuild, and until then IsAcceptedInputFile refuses every name.
QStringList AcceptedInputExtensions;

namespace {

struct InputRowData {
    const char *extension;
    // Compared exactly with the entries of InputExtensions; a family that matches no entry there
    // leaves its extensions out of the accepted list.
    const char *family;
    const char *description;
};

const char *const kCameraRaw = "Camera RAW Image";

// Extensions must be written in lower case, because the check lower-cases the file's extension and
// then compares exactly. The order of the rows has no effect, since the map sorts by extension;
// were an extension listed twice, the later row would win.
const InputRowData kInputRows[] = {
    {"tga", "tga", "Truevision Targa"},
    {"targa", "tga", "Truevision Targa"},
    {"bmp", "bmp", "Windows or OS/2 Bitmap"},
    {"rle", "bmp", "Windows or OS/2 Bitmap"},
    {"dib", "bmp", "Windows or OS/2 Bitmap"},
    {"dds", "dds", "DirectDraw Surface"},
    {"emf", "emf", "Enhanced Windows Metafile"},
    {"emz", "emf", "Enhanced Windows Metafile"},
    {"gif", "gif", "Graphics Interchange Format"},
    {"hdr", "hdr", "High Dynamic Range Image"},
    {"hdri", "hdr", "High Dynamic Range Image"},
    {"ico", "ico", "Windows Icon"},
    {"jpg", "jpg", "JPEG File Format"},
    {"jpeg", "jpg", "JPEG File Format"},
    {"jpe", "jpg", "JPEG File Format"},
    {"jif", "jpg", "JPEG File Format"},
    {"pcd", "pcd", "Kodak PhotoCD"},
    {"pcd1", "pcd", "Kodak PhotoCD"},
    {"pcds", "pcd", "Kodak PhotoCD"},
    {"ppcd", "pcd", "Kodak PhotoCD"},
    {"pcx", "pcx", "Zsoft Paintbrush"},
    {"pic", "pic", "Macintosh PICT"},
    {"pict", "pic", "Macintosh PICT"},
    {"pct", "pic", "Macintosh PICT"},
    {"png", "png", "Portable Network Graphics"},
    {"psd", "psd", "Adobe Photoshop"},
    {"tiff", "tiff", "Tagged Image File Format"},
    {"tif", "tiff", "Tagged Image File Format"},
    {"wmf", "wmf", "Windows Metafile"},
    {"wmz", "wmf", "Windows Metafile"},
    {"apm", "wmf", "Aldus Placeable Metafile"},
    {"raw", "raw", kCameraRaw},
    {"raw1", "raw", kCameraRaw},
    {"raw2", "raw", kCameraRaw},
    {"3fr", "raw", "Hasselblad Digital Camera Raw Image"},
    {"arw", "raw", "Sony Digital Camera Raw Image"},
    {"sr2", "raw", "Sony Digital Camera Raw Image"},
    {"srf", "raw", "Sony Digital Camera Raw Image"},
    {"bay", "raw", "Casio Digital Camera Raw Image"},
    {"bmq", "raw", "NuCore Raw Image"},
    {"cap", "raw", "Phase One Digital Camera Raw Image"},
    {"iiq", "raw", "Phase One Digital Camera Raw Image"},
    {"eip", "raw", "Phase One Digital Camera Raw Image"},
    {"cine", "raw", "Phantom Software Raw Image"},
    {"cr2", "raw", "Canon Digital Camera Raw Image"},
    {"crw", "raw", "Canon Digital Camera Raw Image"},
    {"cs1", "raw", "Sinar Capture Shop Raw Image"},
    {"dc2", "raw", "Kodak Digital Camera Raw Image"},
    {"dcr", "raw", "Kodak Digital Camera Raw Image"},
    {"drf", "raw", "Kodak Digital Camera Raw Image"},
    {"dsc", "raw", "Kodak Digital Camera Raw Image"},
    {"k25", "raw", "Kodak Digital Camera Raw Image"},
    {"kc2", "raw", "Kodak Digital Camera Raw Image"},
    {"kdc", "raw", "Kodak Digital Camera Raw Image"},
    {"dcs", "raw", "Kodak Digital Camera Raw Image"},
    {"dng", "raw", "Adobe Digital Negative"},
    {"erf", "raw", "Epson Digital Camera Raw Image"},
    {"fff", "raw", "Imacon Digital Camera Raw Image"},
    {"ia", "raw", "Sinar Raw Image"},
    {"sti", "raw", "Sinar Capture Shop Raw Image"},
    {"mdc", "raw", "Minolta Digital Camera Raw Image"},
    {"mrw", "raw", "Minolta Digital Camera Raw Image"},
    {"mef", "raw", "Mamiya Digital Camera Raw Image"},
    {"mos", "raw", "Leaf Raw Image"},
    {"nef", "raw", "Nikon Digital Camera Raw Image"},
    {"nrw", "raw", "Nikon Digital Camera Raw Image"},
    {"orf", "raw", "Olympus Digital Camera Raw Image"},
    {"pef", "raw", "Pentax Digital Camera Raw Image"},
    {"ptx", "raw", "Pentax Digital Camera Raw Image"},
    {"pxn", "raw", "Logitech Digital Camera Raw Image"},
    {"qtk", "raw", "Apple QuickTake Raw Image"},
    {"raf", "raw", "Fuji Digital Camera Raw Image"},
    {"rdc", "raw", "Ricoh Digital Camera Raw Image"},
    {"rw2", "raw", "Panasonic Digital Camera Raw Image"},
    {"rwz", "raw", kCameraRaw},
    {"x3f", "raw", "Sigma Digital Camera Raw Image"},
    {"ari", "raw", "ARRI Digital Camera Raw Image"},
    {"r3d", "raw", "RED Digital Camera Raw Image"},
    {"rwl", "raw", "Leica Digital Camera Raw Image"},
};

} // namespace

const std::map<QString, InputFormatRow> &InputFormatMap()
{
    // A function-local static is initialised once, even when several threads make the first call
    // together, and later calls return the same map. References to it stay valid while the program
    // runs.
    static const std::map<QString, InputFormatRow> map = [] {
        std::map<QString, InputFormatRow> rows;
        for (const InputRowData &row : kInputRows)
            rows[QString::fromLatin1(row.extension)] = {QString::fromLatin1(row.family),
                                                        QString::fromLatin1(row.description)};
        return rows;
    }();
    return map;
}

const std::map<QString, FormatTableEntry> &FormatTable()
{
    // Built at the first call and not at program start, so it does not depend on the order in
    // which other source files initialise their data.
    static const std::map<QString, FormatTableEntry> table = [] {
        std::map<QString, FormatTableEntry> rows;
        for (const OutputFormatRow &row : OutputFormatRows()) {
            // A row without a depth list gets no entry, so looking up its extension in the table
            // finds nothing.
            if (!row.allowedBpp)
                continue;
            const QString extension = QString::fromLatin1(row.extension);
            // The values follow the field order of FormatTableEntry, so reordering that struct
            // means changing this line too. The extension is both key and field, which lets code
            // that holds only the entry still name its format.
            rows[extension] = {row.formatId, extension, QString::fromLatin1(row.description),
                               QString::fromLatin1(row.allowedBpp), BitDepthSetting(extension)};
        }
        return rows;
    }();
    return table;
}

void RebuildAcceptedInputExtensions()
{
    QString joined;
    // Families keep the product's order, and within a family the map yields its extensions sorted:
    // "jpg" alone gives "jif,jpe,jpeg,jpg,". A family listed twice repeats its extensions, which
    // does not change the outcome of the check.
    for (const QString &family : InputExtensions)
        for (const auto &[extension, row] : InputFormatMap())
            if (row.family == family)
                joined += extension + QLatin1Char(',');
    // Left in place, the last comma would make the split yield an empty final entry, and that
    // would match a file name that has no extension.
    if (joined.endsWith(QLatin1Char(',')))
        joined.chop(1);
    AcceptedInputExtensions = joined.split(QLatin1Char(','));
}

bool IsAcceptedInputFile(const QString &fileName)
{
    // Both positions are -1 when the character is absent. "photo.JPG" has its dot at 5 and no
    // slash, which gives "jpg". In "/a.b/photo" the dot at 2 comes before the slash at 4, so it
    // belongs to the folder and the extension is empty.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > slash ? fileName.mid(dot + 1).toLower() : QString();
    // The case-sensitive comparison is enough because the extension was lower-cased above and the
    // list is made from lower-case rows.
    return AcceptedInputExtensions.contains(extension, Qt::CaseSensitive);
}
