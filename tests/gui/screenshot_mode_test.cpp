/*
 * Runs the program with -t against a throwaway X server and checks the two pictures it writes,
 * then checks the drawing functions directly on images in memory. PrivateDisplay starts the server
 * and OnDisplay turns its name and a settings folder into environment entries for RunMorvale. An
 * empty display() means the server or window manager could not be had, and the test is skipped.
 * The PrivateDisplay object has to outlive the run, since its destructor ends the server.
 */
#include "gui/screenshot_mode.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A private X server for the test (and a window manager on it when asked);
// nothing of a real desktop is touched.
class PrivateDisplay {
public:
    // Each failure returns early with display_ empty, which is the only sign a caller gets.
    // Processes already started are left for the destructor.
    explicit PrivateDisplay(bool withWindowManager)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        // -displayfd 1: the server picks a free display and prints its number.
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        // Waits in short steps until the server has printed a whole line or has ended. A server
        // that ends without a number leaves an empty line, handled below; a printed "99" becomes
        // ":99".
        while (server_.state() != QProcess::NotRunning && !server_.canReadLine())
            server_.waitForReadyRead(100);
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty())
            return;
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
        if (withWindowManager) {
            const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
            if (openbox.isEmpty()) {
                // The server is running by now, but without the manager the display is of no use
                // to the test that asked for one.
                display_.clear();
                return;
            }
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Only the manager's own environment names the private display, so it does not go to
            // the one the tests were started from.
            env.insert(QStringLiteral("DISPLAY"), display_);
            manager_.setProcessEnvironment(env);
            manager_.start(openbox, {});
            manager_.waitForStarted();
            QThread::msleep(1000);  // lets it take over the screen before a window maps
        }
    }
    ~PrivateDisplay()
    {
        // The manager is a client of the server, so it is ended first. For a process that was
        // never started both calls return at once.
        for (QProcess *process : {&manager_, &server_}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }
    QString display() const { return display_; }

private:
    QProcess server_;
    QProcess manager_;
    QString display_;
};

QStringList OnDisplay(const QString &display, const QString &configHome)
{
    // Names the xcb platform outright, so that a different QT_QPA_PLATFORM in the tester's
    // environment cannot keep the window off the server.
    return {QStringLiteral("DISPLAY=") + display, QStringLiteral("QT_QPA_PLATFORM=xcb"),
            QStringLiteral("XDG_CONFIG_HOME=") + configHome};
}

TEST(ScreenshotModeRun, WritesTheWindowAndItsThumbnailWithoutTouchingTheSettings)
{
    PrivateDisplay screen(false);
    if (screen.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir work;
    // Pictures and settings get separate folders, so that the check for an empty settings folder
    // is not upset by the pictures.
    const QString shots = work.filePath(QStringLiteral("shots"));
    const QString config = work.filePath(QStringLiteral("config"));
    QDir().mkpath(shots);
    QDir().mkpath(config);

    const ProcessResult run = RunMorvale({QStringLiteral("-t"), shots}, OnDisplay(screen.display(), config));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
    const QImage full(shots + QStringLiteral("/morvale1.jpg"));
    const QImage thumbnail(shots + QStringLiteral("/morvale1x.jpg"));
    // No window manager: the client area alone, at the default size.
    EXPECT_EQ(full.size(), QSize(510, 260));
    EXPECT_EQ(thumbnail.size(), QSize(180, 92));
    // Hidden entries count too, so even a dot file left in the settings folder fails the test.
    EXPECT_TRUE(QDir(config).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(ScreenshotModeRun, IncludesTheFrameAWindowManagerDraws)
{
    PrivateDisplay screen(true);
    if (screen.display().isEmpty())
        GTEST_SKIP() << "Xvfb or openbox is not installed";
    QTemporaryDir work;
    const ProcessResult run = RunMorvale({QStringLiteral("-t"), work.path()}, OnDisplay(screen.display(), work.path()));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.constData();
    const QImage full(work.filePath(QStringLiteral("morvale1.jpg")));
    // How wide the borders and title are depends on the manager's theme, so the test asks only for
    // more than the bare 510 x 260.
    EXPECT_GT(full.width(), 510);
    EXPECT_GT(full.height(), 260);
    EXPECT_EQ(QImage(work.filePath(QStringLiteral("morvale1x.jpg"))).width(), 180);
}

TEST(ScreenshotModeRun, AMissingFolderWritesNothingAndEndsWell)
{
    QTemporaryDir work;
    const QString missing = work.filePath(QStringLiteral("missing"));
    // No display is needed: nothing is shown.
    const ProcessResult run =
        RunMorvale({QStringLiteral("-t"), missing}, {QStringLiteral("XDG_CONFIG_HOME=") + work.path()});
    EXPECT_EQ(run.exitCode, 0);
    // The folder named to -t and the settings folder both lie under work, so one check shows that
    // neither pictures, settings nor the named folder were created.
    EXPECT_TRUE(QDir(work.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST(ScreenshotPicture, ThumbnailIs180WideWithTheHeightRounded)
{
    // The height is 180 * height / width. Cutting off the fraction instead of rounding would give
    // 91, 100 and 1 in the three uneven cases.
    const struct {
        QSize size, thumbnail;
    } cases[] = {
        {{510, 260}, {180, 92}},  // 91.76
        {{600, 300}, {180, 90}},
        {{518, 290}, {180, 101}}, // 100.77
        {{1000, 10}, {180, 2}},   // 1.8
    };
    for (const auto &c : cases) {
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_EQ(ScreenshotThumbnail(image).size(), c.thumbnail) << c.size.width() << "x" << c.size.height();
    }
}

TEST(ScreenshotPicture, WebAddressLiesInTheBottomRightCorner)
{
    QImage image(510, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    DrawWebAddress(image);
    // Starts empty and grows to the smallest rectangle around all dark pixels. The limit of 128
    // leaves out the faint edges of smoothed letters.
    QRect inked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    // The text must stay within the lowest 26 rows, leave at least 34 columns free at the right
    // (475 against the last column, 509) and begin in the right half.
    EXPECT_GE(inked.top(), 260 - 26);
    EXPECT_LE(inked.right(), 510 - 35);
    EXPECT_GT(inked.left(), 510 / 2);
}

} // namespace
