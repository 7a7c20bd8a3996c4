// The picture sets of the windows: every slot starts with a compiled-in
// picture, and an icon theme may overwrite slots in place.
#pragma once

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

// Picture name ("Convert", "New", ...) -> picture.
using PictureSet = QMap<QString, QImage>;

extern PictureSet ButtonImages;  // the big buttons of the main window
extern PictureSet MenuIcons;     // menu items and list entries
extern PictureSet ToolbarIcons;  // toolbar buttons
extern QImage AboutBanner;       // 360 x 40, top of the About window

// The fixed names of the sets; ToolbarIcons has the names of MenuIcons.
extern const QStringList ButtonImageNames;
extern const QStringList MenuIconNames;

// Fills every slot from the compiled-in pictures: buttons at their own size
// ("Convert" 64, "InFiles" and "InFolder" 48), menu and toolbar icons at 16.
// Needs no application object.
void LoadBuiltinImages();
