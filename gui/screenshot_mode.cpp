/*
 * Builds the main window with sample content, lets it paint, captures it and writes two JPEG
 * files. RunScreenshotMode drives everything in a fixed order: the folder is checked before an
 * application is started, the window is staged and given time to draw, then it is grabbed, hidden,
 * stamped with the web address and saved. The thumbnail is scaled from the stamped picture, so
 * both files carry the address.
 */
#include "gui/screenshot_mode.h"

#include "engine/settings/formats.h"
#include "gui/main_window.h"
#include "gui/windowed_mode.h"
#include "platform/paths.h"
#include "platform/publisher_addresses.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QToolButton>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace {

constexpr int ScreenshotJpegQuality = 90;  // 9 on a 0 to 10 scale

// Sample paths in the same style as the help's examples.
void StageSampleContent()
{
    // The emptiness test must come first: bounded(n) gives 0 to n - 1, and at() needs an existing
    // index.
    const QString extension =
        InputExtensions.isEmpty() ? QStringLiteral("tga")
                                  : InputExtensions.at(QRandomGenerator::global()->bounded(int(InputExtensions.size())));
    MainWindow.inputField->setText(QStringLiteral("/images/tovask.") + extension);
    const QString sample = QStringLiteral("/converted/");
    MainWindow.outputFolderList->insertItem(0, QPixmap::fromImage(MenuIcons.value(QStringLiteral("FavFolder"))), sample);
    MainWindow.outputFolderList->setCurrentIndex(0);
    MainWindow.outputFormatList->setFocus();
    MainWindow.outputFolderList->setFocus();
    MainWindow.convertButton->setFocus();
}

// The window as the screen shows it, frame and title bar included where a
// window manager draws them; the client area alone when nothing can be read
// back from the screen.
QImage GrabWindow(QMainWindow *window)
{
    const QRect outer = window->frameGeometry();
    QScreen *screen = window->screen();
    QImage image;
    if (screen)
        image = screen->grabWindow(0, outer.x(), outer.y(), outer.width(), outer.height()).toImage();
    // A picture of another size than the frame counts as a failed capture, for example when only
    // part of the window was on the screen.
    if (image.isNull() || image.size() != outer.size())
        image = window->grab().toImage();
    return image.convertToFormat(QImage::Format_RGB32);
}

bool SaveJpeg(const QImage &image, const QString &path)
{
    // The picture is encoded in memory first, so a failed encoding never touches the disk.
    // QSaveFile then puts the new file in place only on commit, which leaves an earlier screenshot
    // intact when a write falls short.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "JPEG", ScreenshotJpegQuality))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

void DrawWebAddress(QImage &image)
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    const QString address = PublisherWebSite();
    const QFontMetrics metrics(font);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The text ends 35 pixels from the right edge: in an image 510 wide, an address 100 wide
    // starts at 375. drawText takes the baseline, not the top, hence the ascent added below.
    const int left = image.width() - metrics.horizontalAdvance(address) - 35;
    const int top = image.height() - 26;
    painter.drawText(QPoint(left, top + metrics.ascent()), address);
}

QImage ScreenshotThumbnail(const QImage &image)
{
    if (image.isNull() || image.height() == 0)
        return {};
    const double ratio = double(image.width()) / double(image.height());
    // For 510 by 260 the ratio is about 1.96 and the height 91.8, rounded to 92. A very flat image
    // such as 1000 by 1 would round to 0, so at least one pixel is kept.
    const int height = std::max(1, int(std::lround(180.0 / ratio)));
    return image.scaled(180, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void RunScreenshotMode(const QString &folderArgument)
{
    QString folder = folderArgument.isEmpty() ? ProgramFolder() : folderArgument;
    folder = WithTrailingSlash(folder);
    if (!QFileInfo(folder).isDir())
        return;
    if (!StartWindowedApplication())
        return;

    // The interface as the windowed start prepares it, on the command-line
    // defaults already in Settings.
    LoadBuiltinImages();
    ScanThemes();
    LoadThemeImages(true, true, true);

    CreateMainWindow();
    QMainWindow *window = MainWindowWidget();
    window->move(400, 400);
    window->resize(510, 260);
    FinishMainWindow();
    window->raise();
    window->activateWindow();
    StageSampleContent();

    // 500 ms of window events, or until the window is closed.
    QPointer<QMainWindow> guard(window);
    // Destroying the window ends the loop early. The guard is then null and is tested before the
    // window pointer is used; a window merely closed is caught by isVisible. Either way no file is
    // written.
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (!guard || !window->isVisible())
        return;

    // The grab has to come before hide, since it reads the window back from the screen.
    QImage image = GrabWindow(window);
    window->hide();
    DrawWebAddress(image);
    SaveJpeg(image, folder + QStringLiteral("morvale1.jpg"));
    SaveJpeg(ScreenshotThumbnail(image), folder + QStringLiteral("morvale1x.jpg"));
}
