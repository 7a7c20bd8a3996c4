/*
 * Holds the shared picture sets and fills them from the compiled-in resources. LoadBuiltinImages
 * registers the resources, then rebuilds the sets from the name lists, discarding whatever a theme
 * had put there. It therefore has to run before a theme is applied, not after.
 */
#include "resources/qtgui/builtin_images.h"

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

QImage BuiltinPicture(const QString &name, int pixels)
{
    // The file name is built in lower case: "InFiles" at 48 reads ":/builtin/infiles_48.png". A
    // name without such a resource gives a null image.
    return QImage(QStringLiteral(":/builtin/%1_%2.png").arg(name.toLower()).arg(pixels));
}

} // namespace

void LoadBuiltinImages()
{
    // Must precede the first picture, since the ":/builtin/" paths resolve only once the resource
    // is registered.
    RegisterBuiltinPictures();
    ButtonImages.clear();
    ButtonImages.insert(QStringLiteral("Convert"), BuiltinPicture(QStringLiteral("Convert"), 64));
    ButtonImages.insert(QStringLiteral("InFiles"), BuiltinPicture(QStringLiteral("InFiles"), 48));
    ButtonImages.insert(QStringLiteral("InFolder"), BuiltinPicture(QStringLiteral("InFolder"), 48));
    MenuIcons.clear();
    for (const QString &name : MenuIconNames)
        MenuIcons.insert(name, BuiltinPicture(name, 16));
    // A copy by value: replacing a toolbar icon later leaves the menu icon of the same name alone.
    ToolbarIcons = MenuIcons;
    AboutBanner = QImage(QStringLiteral(":/builtin/about_banner.png"));
}
