#include "resources/qtgui/builtin_images.h"

#include <QResource>
#include <QtEndian>

PictureSet ButtonImages;
PictureSet MenuIcons;
PictureSet ToolbarIcons;
QImage AboutBanner;

const QStringList ButtonImageNames = {QStringLiteral("Convert"), QStringLiteral("InFiles"),
                                      QStringLiteral("InFolder")};

const QStringList MenuIconNames = {
    QStringLiteral("New"),         QStringLiteral("Add"),         QStringLiteral("InFiles"),
    QStringLiteral("InFolder"),    QStringLiteral("OutFolder"),   QStringLiteral("OutFormat"),
    QStringLiteral("FavFolder"),   QStringLiteral("ImportFiles"), QStringLiteral("ExportFiles"),
    QStringLiteral("Exit"),        QStringLiteral("Copy"),        QStringLiteral("Delete"),
    QStringLiteral("SelectAll"),   QStringLiteral("Convert"),     QStringLiteral("Error"),
    QStringLiteral("Preferences"), QStringLiteral("CustomConverter"), QStringLiteral("Help"),
    QStringLiteral("Email"),       QStringLiteral("Web"),         QStringLiteral("Updates"),
    QStringLiteral("About"),
};

// The resource compiler's registration lives in the static library; naming it
// here keeps the linker from dropping it. Outside any namespace, as the macro needs.
static void RegisterBuiltinPictures()
{
    // The function-local static makes the registration run once, however often the pictures are
    // reloaded.
    static const bool registered = [] {
        Q_INIT_RESOURCE(morvale_builtin_images);
        return true;
    }();
    (void)registered;
}

namespace {

// A compiled-in picture, stored decoded (resources/CMakeLists.txt): the
// image reads the module's own bytes in place, which stay loaded for the
// life of the process. Null when the entry is not what is expected.
QImage DecodedPicture(const QString &fileName, int width, int height)
{
    const QResource resource(QStringLiteral(":/builtin/") + fileName);
    const qint64 pixelBytes = qint64(width) * height * 4;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != 8 + pixelBytes)
        return {};
    const uchar *data = resource.data();
    if (qFromLittleEndian<quint32>(data) != quint32(width) || qFromLittleEndian<quint32>(data + 4) != quint32(height))
        return {};
    const uchar *pixels = data + 8;
    const QImage image(pixels, width, height, width * 4, QImage::Format_ARGB32);
    // Rows of 32-bit pixels need 4-byte alignment; else a copy of its own.
    return reinterpret_cast<quintptr>(pixels) % 4 == 0 ? image : image.copy();
}

QImage BuiltinPicture(const QString &name, int pixels)
{
    return DecodedPicture(QStringLiteral("%1_%2.argb").arg(name.toLower()).arg(pixels), pixels, pixels);
}

} // namespace

void LoadBuiltinImages()
{
    RegisterBuiltinPictures();
    ButtonImages.clear();
    ButtonImages.insert(QStringLiteral("Convert"), BuiltinPicture(QStringLiteral("Convert"), 64));
    ButtonImages.insert(QStringLiteral("InFiles"), BuiltinPicture(QStringLiteral("InFiles"), 48));
    ButtonImages.insert(QStringLiteral("InFolder"), BuiltinPicture(QStringLiteral("InFolder"), 48));
    MenuIcons.clear();
    for (const QString &name : MenuIconNames)
        MenuIcons.insert(name, BuiltinPicture(name, 16));
    ToolbarIcons = MenuIcons;
    AboutBanner = DecodedPicture(QStringLiteral("about_banner.argb"), 360, 40);
}
