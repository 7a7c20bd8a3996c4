// The "-t" switch: the main window staged with sample content and saved as
// a screenshot and a thumbnail, on the command-line defaults (config.ini is
// neither read nor written).
#pragma once

#include <QImage>
#include <QString>

// Writes folder/morvale1.jpg (the whole window, with the frame and title bar
// a window manager draws) and folder/morvale1x.jpg (180 pixels wide). An
// empty folder is the program's folder; a folder that does not exist gives
// nothing, and no window is shown.
void RunScreenshotMode(const QString &folder);

// The publisher's web address drawn near the bottom-right corner.
void DrawWebAddress(QImage &image);

// The image scaled to 180 pixels wide, the height in proportion, rounded.
QImage ScreenshotThumbnail(const QImage &image);
