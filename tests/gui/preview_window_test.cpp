// The preview window against real conversions: its pixels, its live
// following of the preferences, refusals, its placement and its command.
#include "engine/output/output_format_choice.h"
#include "engine/records/job_record.h"
#include "preferences_support.h"

#include "engine/records/input_file_list.h"
#include "engine/preview/preview_worker.h"
#include "engine/run/run_inputs.h"
#include "engine/run/worker.h"
#include "gui/preview_picture.h"
#include "gui/preview_view.h"
#include "gui/preview_window.h"
#include "gui/window_job.h"
#include "support/run_support.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>

#include <FreeImage.h>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// A 24-bit Targa with a pattern that JPEG cannot reproduce exactly.
QString PatternTarga(const QString &path, int width, int height)
{
    // Type 2 is uncompressed true colour, and 24 bits give three bytes a pixel in the order blue,
    // green, red.
    QByteArray bytes = TargaHeader(2, width, height, 24);
    // The sums run past 255 on purpose-sized pictures and the cast keeps the low byte: x = 60, y =
    // 0 gives 300, stored as 44. The sharp jumps this makes are what JPEG loses.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes.append(char(x * 5 + y)).append(char((x ^ y) * 3)).append(char(y * 2 - x));
    WriteBytes(path, bytes);
    return path;
}

// A 24-bit Targa of smooth gradients and waves, as a photograph has.
QString SmoothTarga(const QString &path, int width, int height)
{
    QByteArray bytes = TargaHeader(2, width, height, 24);
    // Blue rises across and green rises down without wrapping: at width 1500 the last column gives
    // 1499 * 255 / 1500 = 254. The red wave repeats about every 251 pixels across and 126 down,
    // slow enough to survive a reduction.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes.append(char(x * 255 / width))
                .append(char(y * 255 / height))
                .append(char(128 + 120 * std::sin((x + 2 * y) / 40.0)));
    WriteBytes(path, bytes);
    return path;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// The written file as a viewer decodes it: libjpeg with its default
// parameters (the accurate DCT, smooth upsampling), as djpeg does by default.
QImage ViewerDecoded(const QString &path)
{
    const QByteArray bytes = ReadBytes(path);
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) { longjmp(reinterpret_cast<JpegErrors *>(common->err)->jump, 1); };
    QImage image;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;  // grey encodings too, as a viewer shows them
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image.convertToFormat(QImage::Format_RGB32);
}

// djpeg's default output of the file, when djpeg is installed; null otherwise.
QImage DjpegDecoded(const QString &path)
{
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty())
        return {};
    QProcess process;
    process.start(djpeg, {QStringLiteral("-pnm"), path});
    process.waitForFinished(60000);
    QImage decoded;
    decoded.loadFromData(process.readAllStandardOutput(), "PPM");
    return decoded.convertToFormat(QImage::Format_RGB32);
}

// QImage's == also compares the formats, so pictures from the preview are brought to the RGB32
// that DecodedFile produces before they are compared.
QImage Rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// What the picture area paints of a picture of `size` fitted to it, which
// it centres.
QImage PaintedFitted(QWidget *viewport, QSize size)
{
    // grab() paints the widget into a pixmap, so this is what the paint code draws, not the
    // picture the window holds.
    const QImage painted = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect picture(QPoint(), size);
    // Moves the picture's rectangle so that both centres meet, then cuts it out. For an area 400
    // wide and a picture 300 wide the centres are 199 and 149, so the cut starts at 50.
    return painted.copy(picture.translated(painted.rect().center() - picture.center()));
}

class PreviewWindowTest : public PreferencesTest {
protected:
    void SetUp() override
    {
        PreferencesTest::SetUp();
        RegisterPreviewWindow();
        Settings.WatermarkSettings.font = QStringLiteral("Liberation Sans");
    }

    void TearDown() override
    {
        ClosePreviewWindow();
        // A render left under way ends before the next test (and its thread's
        // font caches go while the application still exists).
        StopPreviewThread();
        FlushDeletes();
        PreferencesTest::TearDown();
    }

    // Waits until the newest render is shown.
    static PreviewShown Rendered()
    {
        // qWaitFor handles events while it polls, which lets a finished render reach the window.
        // It returns at once if busy is already false, so a change must mark the preview busy
        // before this is called. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitFor([] { return !ShownPreview().busy; }, 60000));
        return ShownPreview();
    }

    // What a conversion run of the input with the current Settings writes,
    // decoded as a viewer decodes it; `djpeg` gets djpeg's own decoding when
    // djpeg is installed.
    QImage Converted(const QString &input, QImage *djpeg = nullptr)
    {
        QDir(work.path()).mkpath("out");
        RunRequest request;
        request.settings = Settings;
        request.job = ConversionJob;
        request.job.outputFolder = work.filePath("out") + "/";
        request.job.conversionType = "jpg";
        PrepareOutputFormat("jpg", request.settings, request.job);
        request.inputs = InputsOfFileList({{input, InputFileEntry{1, QString()}}});
        const ConversionRunHandle run = StartConversionRun(std::move(request));
        if (run == nullptr) {
            ADD_FAILURE() << "the run did not start";
            return {};
        }
        const ConversionRunResult ended = WaitForConversionRun(*run);
        EXPECT_EQ(ended.convertedCount, 1);
        const QImage decoded = ViewerDecoded(ended.outputPath);
        if (djpeg)
            *djpeg = DjpegDecoded(ended.outputPath);
        QFile::remove(ended.outputPath);
        return decoded;
    }
};

// At 1:1 and fitted to a window that shows it whole, the preview is the
// written file as viewers decode it (djpeg's default output), never the
// library's fast decoding.
TEST_F(PreviewWindowTest, ItsPixelsAreThoseAViewerShowsOfTheWrittenFile)
{
    const struct {
        const char *title;
        void (*arrange)();
    } cases[] = {
        {"plain", [] {}},
        {"quality 40 at 4:2:0", [] {
             Settings.OutputSettings.jpgQuality = 40;
             Settings.OutputSettings.jpgChroma = JpgChroma::Medium;
         }},
        {"progressive at 4:2:2", [] {
             Settings.OutputSettings.jpgSaveAs = JpgSaveAs::Progressive;
             Settings.OutputSettings.jpgChroma = JpgChroma::Low;
         }},
        {"greyscale", [] { Settings.AdjustmentSettings.doImageGreyscale = 1; }},
        {"resize, frame and text watermark, quality 40 at 4:2:2",
         [] {
             TransformSettings &t = Settings.TransformSettings;
             t.doImageResize = 1;
             t.imageWidth = 300;
             t.imageHeight = 200;
             t.keepAspectRatio = 0;
             FrameSettings &f = Settings.FrameSettings;
             f.doFrame = DoFrame::Solid;
             f.solidLeft = f.solidTop = 7;
             f.solidRight = f.solidBottom = 12;
             WatermarkSettings &w = Settings.WatermarkSettings;
             w.doWatermark = DoWatermark::Text;
             w.text = QStringLiteral("Preview %width%x%height%");
             w.fontSize = 18;
             Settings.OutputSettings.jpgQuality = 40;
             Settings.OutputSettings.jpgChroma = JpgChroma::Low;
         }},
    };
    const QString input = PatternTarga(work.filePath("pattern.tga"), 240, 170);
    ASSERT_TRUE(AddInputFile(input));
    for (const auto &c : cases) {
        LoadDefaultSettings(false);
        Settings.WatermarkSettings.font = QStringLiteral("Liberation Sans");
        c.arrange();
        OpenPreviewWindow();
        ASSERT_NE(PreviewWindow(), nullptr);
        // Rendered off the window's thread: the busy indicator shows until it arrives.
        EXPECT_TRUE(PreviewWindowControls().busy->isVisible()) << c.title;
        const PreviewShown shown = Rendered();
        QImage djpeg;
        const QImage converted = Converted(input, &djpeg);
        ASSERT_FALSE(converted.isNull()) << c.title;
        if (!QStandardPaths::findExecutable(QStringLiteral("djpeg")).isEmpty()) {
            EXPECT_EQ(converted, djpeg) << c.title;
        }
        EXPECT_FALSE(PreviewWindowControls().busy->isVisible()) << c.title;
        EXPECT_EQ(Rgb(shown.after), converted) << c.title;
        EXPECT_TRUE(shown.facts.startsWith(QStringLiteral("%1 x %2 pixels, ")
                                               .arg(converted.width())
                                               .arg(converted.height())))
            << c.title << " " << shown.facts.toStdString();
        // Fitted to the window, a picture that fits whole is shown as decoded too.
        EXPECT_EQ(PaintedFitted(PreviewWindowControls().viewport, converted.size()), converted) << c.title;

        // What the window paints at 1:1 is that picture too, from its top left.
        PreviewWindow()->resize(500, 400);
        QTest::mouseClick(PreviewWindowControls().actualSizeButton, Qt::LeftButton);
        QWidget *viewport = PreviewWindowControls().viewport;
        const QImage painted = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect overlap = QRect(QPoint(), converted.size()) & QRect(QPoint(), painted.size());
        const QPoint origin(std::max(0, (painted.width() - converted.width()) / 2),
                            std::max(0, (painted.height() - converted.height()) / 2));
        EXPECT_EQ(painted.copy(QRect(origin, overlap.size())), converted.copy(overlap)) << c.title;
        ClosePreviewWindow();
    }
}

// Compares the picture painted in the fitted view with the full-size result reduced by
// FittedImage, allowing a small mean difference instead of asking for equal pixels.
TEST_F(PreviewWindowTest, FittedToTheWindowItLooksAsTheWholeDecodedPictureReduced)
{
    const struct {
        const char *title;
        QSize window;
        int greyscale;
        DoFrame frame;
    } cases[] = {
        {"colour in a large window", QSize(700, 560), 0, DoFrame::None},
        {"colour with a frame in a small window", QSize(330, 250), 0, DoFrame::Solid},
        {"grey", QSize(500, 400), 1, DoFrame::None},
    };
    const QString input = SmoothTarga(work.filePath("smooth.tga"), 1500, 1100);
    ASSERT_TRUE(AddInputFile(input));
    for (const auto &c : cases) {
        // The defaults are not reloaded between cases, so each one sets both the greyscale and the
        // frame type, which also undoes the case before it.
        Settings.AdjustmentSettings.doImageGreyscale = c.greyscale;
        Settings.FrameSettings.doFrame = c.frame;
        Settings.FrameSettings.solidLeft = Settings.FrameSettings.solidTop = 40;
        OpenPreviewWindow();
        PreviewWindow()->resize(c.window);
        QWidget *viewport = PreviewWindowControls().viewport;
        // Lets the resize reach the picture area before the refresh, so that the render and the
        // later viewport->size() both go by the final size.
        QApplication::processEvents();
        RefreshPreview();
        const QImage whole = Rendered().after;
        ASSERT_FALSE(whole.isNull()) << c.title;
        const QImage reduced = Rgb(FittedImage(whole, viewport->size()));
        // Makes sure the case tests a reduction at all: a picture shown at full size would match
        // trivially.
        ASSERT_LT(reduced.width(), whole.width()) << c.title;
        const QImage shown = PaintedFitted(viewport, reduced.size());
        double difference = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = reduced.pixel(x, y);
                // Adds up the three channels of every pixel, hence the 3.0 in the divisor below.
                // If each channel were off by 2, a pixel would add 6 and the mean would be 2,
                // under the limit of 3.
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
            }
        // The mean difference of a channel, in levels of 255.
        EXPECT_LT(difference / (3.0 * shown.width() * shown.height()), 3.0) << c.title;
        ClosePreviewWindow();
    }
}

// A red frame on every side, as wide as `side`.
void SetRedFrame(int side)
{
    FrameSettings &frame = Settings.FrameSettings;
    frame.doFrame = DoFrame::Solid;
    frame.solidLeft = frame.solidRight = frame.solidTop = frame.solidBottom = side;
    frame.solidLeftColor = frame.solidRightColor = frame.solidTopColor = frame.solidBottomColor = "FF0000";
    frame.solidOpacity = 255;
}

bool Reddish(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// Fitted to the window, a change first shows a draft drawn at the view's
// scale with every stage (a framed grey picture here), said to be a draft,
// while the exact picture is made; then the exact picture replaces it.
TEST_F(PreviewWindowTest, AChangeShowsADraftAnnouncedAsOneThenTheExactPicture)
{
    const QString input = SmoothTarga(work.filePath("large.tga"), 4000, 3000);
    ASSERT_TRUE(AddInputFile(input));
    SetRedFrame(100);
    OpenPreviewWindow();
    PreviewWindow()->resize(500, 400);
    QApplication::processEvents();
    RefreshPreview();
    Rendered();
    const PreviewControls controls = PreviewWindowControls();

    Settings.AdjustmentSettings.doImageGreyscale = 1;
    const int shownBefore = ShownPreview(false).shownPictures;
    RefreshPreview();
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownPreview(false).draft || !ShownPreview(false).busy; }, 60000));
    const PreviewShown draft = ShownPreview(false);
    ASSERT_TRUE(draft.draft) << "the exact picture came first";
    EXPECT_TRUE(draft.busy);
    EXPECT_FALSE(draft.hasAfter);
    EXPECT_EQ(draft.facts, "Draft: the exact picture is being rendered...");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(controls.originalButton)->text(QAccessible::Description),
              draft.facts);
    EXPECT_TRUE(controls.busy->isVisible());
    // Drawn at the view's scale: the grey picture inside a red frame of a
    // fortieth of its width.
    const QImage drafted = PaintedFitted(controls.viewport, FittedSize(QSize(4000, 3000), controls.viewport->size()));
    const int side = drafted.width() / 40;
    ASSERT_GT(side, 3);
    EXPECT_TRUE(Reddish(drafted.pixel(side / 2, drafted.height() / 2)));
    EXPECT_TRUE(Reddish(drafted.pixel(drafted.width() / 2, side / 2)));
    const QImage inside = drafted.copy(drafted.rect().adjusted(side + 2, side + 2, -side - 2, -side - 2));
    EXPECT_TRUE(inside.allGray());

    const PreviewShown exact = Rendered();
    EXPECT_FALSE(exact.draft);
    EXPECT_TRUE(exact.hasAfter);
    EXPECT_EQ(exact.shownPictures, shownBefore + 2);  // the draft, then the picture
    EXPECT_TRUE(exact.facts.startsWith("4000 x 3000 pixels, ")) << exact.facts.toStdString();
    const QImage reduced = Rgb(FittedImage(exact.after, controls.viewport->size()));
    const QImage painted = PaintedFitted(controls.viewport, reduced.size());
    double difference = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            difference += std::abs(qGreen(painted.pixel(x, y)) - qGreen(reduced.pixel(x, y)));
    EXPECT_LT(difference / (painted.width() * painted.height()), 3.0);
}

// Changes that follow one another faster than the renders: whatever the
// window shows as current (neither busy nor a draft) is the newest
// change's picture, and a draft or an older look only ever shows as such.
TEST_F(PreviewWindowTest, AStaleRenderIsNeverShownAsCurrent)
{
    ASSERT_TRUE(AddInputFile(SmoothTarga(work.filePath("large.tga"), 3000, 2000)));
    OpenPreviewWindow();
    PreviewWindow()->resize(500, 400);
    Rendered();
    QWidget *viewport = PreviewWindowControls().viewport;
    const QSize fitted = FittedSize(QSize(3000, 2000), viewport->size());
    // Colour, grey, colour, ...: each change asked for while the one before
    // renders or has just been shown; the newest is colour.
    for (int change = 0; change < 5; ++change) {
        Settings.AdjustmentSettings.doImageGreyscale = change % 2;
        RefreshPreview();
        QTest::qWait(10);
    }
    Settings.AdjustmentSettings.doImageGreyscale = 0;
    RefreshPreview();
    int seen = 0;
    for (;;) {
        const PreviewShown shown = ShownPreview(false);
        if (shown.draft) {
            EXPECT_FALSE(PaintedFitted(viewport, fitted).allGray()) << "a stale draft";
        }
        if (!shown.busy)
            break;
        EXPECT_TRUE(shown.draft || shown.facts == "Rendering...") << shown.facts.toStdString();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_LT(++seen, 100000);
    }
    const PreviewShown current = ShownPreview(false);
    EXPECT_TRUE(current.hasAfter);
    EXPECT_FALSE(current.draft);
    EXPECT_FALSE(PaintedFitted(viewport, fitted).allGray());
    // Nothing older arrives later.
    QTest::qWait(300);
    EXPECT_FALSE(ShownPreview(false).busy);
    EXPECT_FALSE(PaintedFitted(viewport, fitted).allGray());
}

// Actual Size after a render fitted to the window: the whole picture is
// decoded on the render thread while the window stays free; it then shows
// the output's own pixels.
TEST_F(PreviewWindowTest, ActualSizeAfterAFittedRenderDecodesOnTheRenderThread)
{
    const QString input = PatternTarga(work.filePath("wide.tga"), 2000, 1500);
    ASSERT_TRUE(AddInputFile(input));
    OpenPreviewWindow();
    PreviewWindow()->resize(400, 320);
    QApplication::processEvents();
    RefreshPreview();
    ASSERT_TRUE(Rendered().hasAfter);
    EXPECT_FALSE(ShownPreview(false).wholeHeld);  // only the view's size was decoded

    const uint64_t asked = NewestPreviewRequest();
    QTest::mouseClick(PreviewWindowControls().actualSizeButton, Qt::LeftButton);
    // The click returned without the window decoding: the render thread has it.
    const PreviewShown waiting = ShownPreview(false);
    EXPECT_GT(NewestPreviewRequest(), asked);
    EXPECT_TRUE(waiting.busy);
    EXPECT_FALSE(waiting.wholeHeld);
    EXPECT_TRUE(waiting.hasAfter);  // the facts stay the output's
    EXPECT_TRUE(waiting.facts.startsWith("2000 x 1500 pixels, "));

    const PreviewShown whole = Rendered();
    EXPECT_TRUE(whole.wholeHeld);
    const QImage converted = Converted(input);
    EXPECT_EQ(Rgb(whole.after), converted);
    QWidget *viewport = PreviewWindowControls().viewport;
    const QImage painted = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(painted, converted.copy(QRect(QPoint(), painted.size())));
}

// While the window is being resized in Fit to Window the picture fitted to
// the size before is stretched at each step; it is fitted exactly, once,
// after the size has held still, so a large picture's fitting never holds
// the window's thread at every step of the hand.
TEST_F(PreviewWindowTest, AResizeStretchesThePictureAndFitsItOnceTheSizeHoldsStill)
{
    ASSERT_TRUE(AddInputFile(PatternTarga(work.filePath("wide.tga"), 2000, 1500)));
    OpenPreviewWindow();
    PreviewWindow()->resize(400, 320);
    QApplication::processEvents();
    RefreshPreview();
    ASSERT_TRUE(Rendered().hasAfter);
    auto *view = static_cast<PreviewView *>(PreviewWindowControls().view);
    QWidget *viewport = PreviewWindowControls().viewport;
    int fittings = 0;
    view->fitTo = [&fittings, fit = view->fitTo](QSize bounds) {
        ++fittings;
        return fit(bounds);
    };
    for (int step = 1; step <= 5; ++step) {
        PreviewWindow()->resize(400 + 40 * step, 320 + 30 * step);
        QApplication::processEvents();
        viewport->repaint();
    }
    EXPECT_EQ(fittings, 0);
    EXPECT_TRUE(view->RefitPending());
    for (int waited = 0; view->RefitPending() && waited < 50; ++waited)
        QTest::qWait(PreviewView::kRefitPause / 2);
    QApplication::processEvents();
    EXPECT_EQ(fittings, 1);
    const QSize wanted = FittedSize(QSize(2000, 1500), viewport->size());
    ASSERT_EQ(view->Shown().fitted.size(), wanted);
    EXPECT_EQ(PaintedFitted(viewport, wanted), Rgb(view->Shown().fitted));
}

TEST_F(PreviewWindowTest, DraggingPansThePictureAtOneToOne)
{
    const QString input = PatternTarga(work.filePath("wide.tga"), 900, 700);
    ASSERT_TRUE(AddInputFile(input));
    OpenPreviewWindow();
    PreviewWindow()->resize(400, 320);
    const QImage shown = Rgb(Rendered().after);
    QTest::mouseClick(PreviewWindowControls().actualSizeButton, Qt::LeftButton);
    Rendered();
    QWidget *viewport = PreviewWindowControls().viewport;
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(200, 150));
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 110), viewport->mapToGlobal(QPointF(130, 110)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(130, 110));
    const QImage painted = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(painted, shown.copy(QRect(QPoint(70, 40), painted.size())));
}

TEST_F(PreviewWindowTest, TheKeysPanAtOneToOneAsInAPictureViewer)
{
    ASSERT_TRUE(AddInputFile(PatternTarga(work.filePath("wide.tga"), 1900, 1500)));
    OpenPreviewWindow();
    PreviewWindow()->resize(400, 320);
    Rendered();
    QTest::mouseClick(PreviewWindowControls().actualSizeButton, Qt::LeftButton);
    auto *view = static_cast<QAbstractScrollArea *>(PreviewWindowControls().view);
    QScrollBar *across = view->horizontalScrollBar();
    QScrollBar *down = view->verticalScrollBar();
    const QSize area = view->viewport()->size();  // one device pixel a pixel here
    const int tenthAcross = area.width() / 10, tenthDown = area.height() / 10;
    const int endAcross = 1900 - area.width(), endDown = 1500 - area.height();
    const QPoint middle(600, 500);
    const struct {
        const char *title;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint expected;  // the scroll position after the key, from the middle
    } cases[] = {
        {"Right", Qt::Key_Right, {}, middle + QPoint(tenthAcross, 0)},
        {"Left", Qt::Key_Left, {}, middle - QPoint(tenthAcross, 0)},
        {"Down", Qt::Key_Down, {}, middle + QPoint(0, tenthDown)},
        {"Up", Qt::Key_Up, {}, middle - QPoint(0, tenthDown)},
        {"PageDown", Qt::Key_PageDown, {}, middle + QPoint(0, area.height())},
        {"PageUp", Qt::Key_PageUp, {}, middle - QPoint(0, area.height())},
        {"Shift+PageDown", Qt::Key_PageDown, Qt::ShiftModifier, middle + QPoint(area.width(), 0)},
        {"Alt+PageUp", Qt::Key_PageUp, Qt::AltModifier, middle - QPoint(area.width(), 0)},
        {"Home", Qt::Key_Home, {}, QPoint(0, middle.y())},
        {"End", Qt::Key_End, {}, QPoint(endAcross, middle.y())},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, QPoint(0, 0)},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, QPoint(endAcross, endDown)},
    };
    ASSERT_GT(tenthAcross, 1);
    for (const auto &c : cases) {
        across->setValue(middle.x());
        down->setValue(middle.y());
        QTest::keyClick(view, c.key, c.modifiers);
        EXPECT_EQ(QPoint(across->value(), down->value()), c.expected) << c.title;
    }
}

TEST_F(PreviewWindowTest, FollowsEditsBeforeOkAndCancelRestoresTheStoredValues)
{
    const QString input = PatternTarga(work.filePath("pattern.tga"), 160, 120);
    ASSERT_TRUE(AddInputFile(input));
    OpenPreviewWindow();
    const QImage stored = Rendered().after;
    ASSERT_FALSE(stored.isNull());

    Open();
    // The edits go through the window's own controls, so the change signals that the preview
    // follows are sent as they are for a user.
    ListOf("Frame", "Frame Type")->setCurrentIndex(int(DoFrame::Solid));
    FieldOf("frame:solid", "Left")->setText("30");
    const QImage edited = Rendered().after;
    EXPECT_NE(Rgb(edited), Rgb(stored));
    // Nothing was stored by the edit: the preview read the window's values,
    // which a conversion with them stored gives as well.
    EXPECT_EQ(Settings.FrameSettings.doFrame, DoFrame::None);
    // A full copy of the settings, put back before Cancel is pressed, so that the last comparison
    // sees the stored values and not the frame set here for the conversion.
    const SettingsRecord kept = Settings;
    Settings.FrameSettings.doFrame = DoFrame::Solid;
    Settings.FrameSettings.solidLeft = 30;
    const QImage framed = Converted(input);
    Settings = kept;
    EXPECT_EQ(Rgb(edited), framed);

    Click(OpenPreferencesState.cancelButton);
    EXPECT_EQ(Rgb(Rendered().after), Rgb(stored));
}

TEST_F(PreviewWindowTest, DefaultsShowTheDefaultValues)
{
    const QString input = PatternTarga(work.filePath("pattern.tga"), 160, 120);
    ASSERT_TRUE(AddInputFile(input));
    LoadDefaultSettings(false);
    // Converted before greyscale is switched on, so this is the picture of the defaults alone.
    const QImage defaults = Converted(input);
    Settings.AdjustmentSettings.doImageGreyscale = 1;
    OpenPreviewWindow();
    const QImage grey = Rendered().after;
    EXPECT_TRUE(grey.allGray());

    Open();
    // The answer to the confirming question has to be in place before the click that asks it.
    Asked.questionAnswer = true;
    Click(OpenPreferencesState.defaultsButton);
    EXPECT_EQ(Rgb(Rendered().after), defaults);
}

TEST_F(PreviewWindowTest, ARefusedPictureShowsTheReasonAConversionGives)
{
    const QString malformed = Fixture("malformed/header-01.tga", "bad.tga");
    // The command line's refusal line: "morvale: PATH: REASON".
    const RunSandbox box;
    // The expected reason is taken from a real run of the program, so the test holds no wording of
    // its own that could drift from it.
    const ProcessResult run = box.run({"-i", malformed, "-o", box.work.path()});
    const QString line = QString::fromUtf8(run.standardError).trimmed();
    const QString prefix = "morvale: " + malformed + ": ";
    ASSERT_TRUE(line.startsWith(prefix)) << line.toStdString();

    ASSERT_TRUE(AddInputFile(malformed));
    OpenPreviewWindow();
    const PreviewShown shown = Rendered();
    EXPECT_TRUE(shown.after.isNull());
    EXPECT_EQ(shown.message, line.mid(prefix.size()));
    EXPECT_EQ(shown.facts, shown.message);

    // A setting that the Convert action refuses gives its message.
    Settings.TransformSettings.doImageResize = 1;
    Settings.TransformSettings.imageWidth = 0;
    // Changing the input is what makes the preview look at the settings again, so the width of 0
    // is set first. The message is read without waiting, as the refusal comes before any render.
    MainWindow.inputField->setText(PatternTarga(work.filePath("good.tga"), 20, 20));
    EXPECT_EQ(ShownPreview().message, "Invalid resize width value!");
}

TEST_F(PreviewWindowTest, ANewerInputSupersedesTheRenderUnderWay)
{
    // With 1600 x 1200 pixels against 64 x 48, the first render has 625 times as many to work
    // through, and the size alone tells which picture is shown.
    const QString large = PatternTarga(work.filePath("large.tga"), 1600, 1200);
    const QString small = PatternTarga(work.filePath("small.tga"), 64, 48);
    ASSERT_TRUE(AddInputFile(large));
    OpenPreviewWindow();
    // Asked for before the first render can have been shown.
    ASSERT_TRUE(AddInputFile(small));
    const PreviewShown shown = Rendered();
    EXPECT_EQ(shown.after.size(), QSize(64, 48));
    EXPECT_EQ(shown.before.size(), QSize(64, 48));
    // Nothing older arrives later.
    QTest::qWait(300);
    EXPECT_EQ(ShownPreview().after.size(), QSize(64, 48));
}

TEST_F(PreviewWindowTest, ClosingItDuringALongRenderNeverWaitsForTheRender)
{
    TransformSettings &transform = Settings.TransformSettings;
    transform.doImageRotation = 1;
    transform.imageRotationType = ImageRotationType::Advanced;
    transform.imageRotation = 33;
    ASSERT_TRUE(AddInputFile(PatternTarga(work.filePath("long.tga"), 4000, 3000)));
    OpenPreviewWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return PreviewRenderUnderWay(); }, 60000));
    PreviewWindow()->close();
    // Gone at once, the render still in its first step (the render stops at
    // its next one); the main window takes keys meanwhile.
    EXPECT_EQ(PreviewWindow(), nullptr);
    EXPECT_TRUE(PreviewRenderUnderWay());
    MainWindow.inputField->setFocus();
    QTest::keyClick(MainWindow.inputField, Qt::Key_End);
    QTest::keyClicks(MainWindow.inputField, "x");
    EXPECT_TRUE(MainWindow.inputField->text().endsWith("long.tgax"));
    // It ends unseen; a window opened again renders afresh.
    ASSERT_TRUE(QTest::qWaitFor([] { return !PreviewRenderUnderWay(); }, 120000));
    transform.doImageRotation = 0;
    MainWindow.inputField->setText(PatternTarga(work.filePath("small.tga"), 30, 20));
    OpenPreviewWindow();
    EXPECT_EQ(Rendered().after.size(), QSize(30, 20));
}

TEST_F(PreviewWindowTest, F6OpensItFromThePreferencesToo)
{
    ASSERT_TRUE(AddInputFile(PatternTarga(work.filePath("a.tga"), 60, 40)));
    Open();
    QWidget *preferences = OpenPreferencesState.window;
    preferences->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preferences; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    ASSERT_NE(PreviewWindow(), nullptr);
    EXPECT_EQ(OpenPreferencesState.window, preferences);
    // It shows the preferences' edits.
    const QImage stored = Rendered().after;
    CheckOf("Adjustment", "Image Greyscale")->setChecked(true);
    EXPECT_TRUE(Rendered().after.allGray());
    EXPECT_FALSE(stored.allGray());
}

TEST_F(PreviewWindowTest, ItsPlaceAndSizeSurviveARestart)
{
    ASSERT_TRUE(AddInputFile(PatternTarga(work.filePath("a.tga"), 20, 20)));
    OpenPreviewWindow();
    PreviewWindow()->resize(610, 430);
    PreviewWindow()->move(140, 90);
    PreviewWindow()->close();
    EXPECT_EQ(PreviewWindow(), nullptr);
    ASSERT_TRUE(SaveConfiguration(configurationPath));
    EXPECT_TRUE(ReadBytes(configurationPath).contains("[Preview]"));

    // Clears the place held in memory, so that the size and position checked below can only have
    // come from the file.
    LoadDefaultSettings(false);
    LoadConfiguration(configurationPath);
    OpenPreviewWindow();
    EXPECT_EQ(PreviewWindow()->size(), QSize(610, 430));
    EXPECT_EQ(PreviewWindow()->pos(), QPoint(140, 90));
}

TEST_F(PreviewWindowTest, TheCommandReachesTheWindowFromTheMenuAndF6)
{
    QAction *item = nullptr;
    for (QAction *title : MainWindow.window->menuBar()->actions())
        for (QAction *action : title->menu()->actions())
            if (action->text() == "&Preview..." && action->shortcut() == QKeySequence(Qt::Key_F6))
                item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(PreviewWindow(), nullptr);
    EXPECT_FALSE(PreviewWindow()->isModal());
    ClosePreviewWindow();
    FlushDeletes();

    MainWindow.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow.window));
    QTest::keyClick(MainWindow.window, Qt::Key_F6);
    ASSERT_NE(PreviewWindow(), nullptr);
    // The main window stays usable beside it.
    EXPECT_TRUE(MainWindow.window->isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Screen readers hear the buttons' texts and the picture area's name.
    const PreviewControls controls = PreviewWindowControls();
    for (QWidget *button : {controls.fitButton, controls.actualSizeButton, controls.originalButton})
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(controls.view)->text(QAccessible::Name), "Picture");

    // Escape closes it as its close box does, keeping its place.
    PreviewWindow()->move(120, 70);
    QTest::keyClick(PreviewWindow(), Qt::Key_Escape);
    EXPECT_EQ(PreviewWindow(), nullptr);
    EXPECT_EQ(Settings.PreviewSettings.x, 120);
}

} // namespace
