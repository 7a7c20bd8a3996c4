// The preview window's change-to-repaint time and its memory, on the
// offscreen platform: the main window and the preview as the program builds
// them, a frame and a text watermark set, then a series of changes (the
// brightness stepping up, as a track bar dragged in the preferences would),
// each timed from the change until the picture area has first painted it (a
// draft in the fitted view, or the output where none is drawn) and until it
// has painted the output. Memory is the peak resident size the preview
// added, against the input's 24-bit bitmap.
//   preview_bench IN.tga [CHANGES] [plain]
// Then the window is resized by hand in Fit to Window (ten steps): the longest
// a step held the window's thread. Last, the view switches to Actual Size: the
// time until the whole picture is painted, and the longest the window's thread
// was held meanwhile.
// prints: width height changes first_ms median_ms max_ms peak_added_bytes bitmap_bytes output_median_ms
//         actual_size_ms window_stall_ms under_way_median_ms resize_step_max_ms
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "engine/settings/settings.h"
#include "gui/main_window.h"
#include "gui/module_entry.h"
#include "gui/preview_window.h"
#include "gui/windowed_mode.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"

#include <FreeImage.h>
#include <QApplication>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS").
long long StatusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atoll(line.c_str() + prefix.size()) * 1024;
    return -1;
}

// Forgets the peak so far: the next VmHWM is the peak from now on.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs the events until a picture newer than the `shown`th (a draft or the
// output) has been shown and painted.
double AwaitPicture(const QElapsedTimer &clock, int shown)
{
    for (;;) {
        const PreviewShown now = ShownPreview(false);
        if (now.shownPictures > shown && now.repaints > now.shownAt)
            return double(clock.nsecsElapsed()) / 1e6;
        if (!now.busy && !now.message.isEmpty())
            return double(clock.nsecsElapsed()) / 1e6;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

// Runs the events until the newest render's output has been shown and painted.
double AwaitRepaint(const QElapsedTimer &clock)
{
    for (;;) {
        const PreviewShown shown = ShownPreview(false);
        if (!shown.busy && (shown.hasAfter || !shown.message.isEmpty()))
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    while (ShownPreview(false).repaints <= ShownPreview(false).shownAt)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return double(clock.nsecsElapsed()) / 1e6;
}

// Switches a fitted view to Actual Size and runs the events until the whole
// picture has been painted; `stall` gets the longest the window's thread was
// held at once (the switch itself or one round of events).
double AwaitActualSize(double &stall)
{
    QElapsedTimer clock;
    clock.start();
    const int painted = ShownPreview(false).repaints;
    static_cast<QAbstractButton *>(PreviewWindowControls().actualSizeButton)->click();
    stall = double(clock.nsecsElapsed()) / 1e6;
    for (;;) {
        const PreviewShown shown = ShownPreview(false);
        if (!shown.busy && shown.repaints > painted && shown.repaints > shown.shownAt)
            return double(clock.nsecsElapsed()) / 1e6;
        const qint64 start = clock.nsecsElapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        stall = std::max(stall, double(clock.nsecsElapsed() - start) / 1e6);
    }
}

// Ten steps of a window resized by hand, each its resize and its paint; the
// longest one. The exact fitting after the last step is waited for, untimed.
double ResizeSteps()
{
    QWidget *window = PreviewWindow();
    double longest = 0;
    for (int step = 0; step < 10; ++step) {
        QElapsedTimer clock;
        clock.start();
        window->resize(window->size() + QSize(8, 6));
        QCoreApplication::processEvents();
        PreviewWindowControls().viewport->repaint();
        longest = std::max(longest, double(clock.nsecsElapsed()) / 1e6);
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return longest;
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const QString input = QString::fromLocal8Bit(argv[1]);
    const int changes = argc > 2 ? std::atoi(argv[2]) : 10;
    const bool plain = argc > 3 && std::string(argv[3]) == "plain";

    RegisterGuiModule(GuiModuleEntries());
    if (!StartWindowedApplication())
        return 2;
    LoadDefaultSettings(false);
    Settings.GeneralSettings.updateRange = UpdateRange(0);
    BuildLanguageTable();
    LoadBuiltinImages();
    ConversionJob.runMode = QStringLiteral("T");  // no update check
    CreateMainWindow();
    FinishMainWindow();
    if (!plain) {
        FrameSettings &frame = Settings.FrameSettings;
        frame.doFrame = DoFrame::Solid;
        frame.solidLeft = frame.solidRight = frame.solidTop = frame.solidBottom = 24;
        WatermarkSettings &watermark = Settings.WatermarkSettings;
        watermark.doWatermark = DoWatermark::Text;
        watermark.text = QStringLiteral("%filename% %width%x%height%");
        watermark.font = QStringLiteral("Liberation Sans");
        watermark.fontSize = 28;
    }
    Settings.PreviewSettings = {40, 40, 1000, 700};

    FIBITMAP *probe = FreeImage_Load(FIF_TARGA, QFile::encodeName(input).constData(), FIF_LOAD_NOPIXELS);
    const int width = probe ? int(FreeImage_GetWidth(probe)) : 0;
    const int height = probe ? int(FreeImage_GetHeight(probe)) : 0;
    if (probe)
        FreeImage_Unload(probe);
    const long long bitmapBytes = (width * 3LL + 3) / 4 * 4 * height;

    MainWindow.inputField->setText(input);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const long long before = StatusBytes("VmRSS");
    ResetPeak();
    QElapsedTimer clock;
    clock.start();
    OpenPreviewWindow();
    const double first = AwaitRepaint(clock);

    // Each change: the time to the first repaint that shows it (a draft in a
    // fitted view, or the output) and to the output's repaint.
    std::vector<double> times;
    std::vector<double> exactTimes;
    for (int i = 0; i < changes; ++i) {
        Settings.AdjustmentSettings.imageBrightness = (i + 1) * 3;
        Settings.AdjustmentSettings.doImageColorCorrection = 1;
        const int shown = ShownPreview(false).shownPictures;
        clock.restart();
        RefreshPreview();
        times.push_back(AwaitPicture(clock, shown));
        exactTimes.push_back(AwaitRepaint(clock));
    }
    // The same changes made while the one before still renders, as a track
    // bar dragged on: each timed from the change to the first repaint that
    // shows it, the one before it given 20, 60, 120 or 180 ms to get under
    // way (its loading, its stages, its encoding).
    std::vector<double> underWay;
    for (int i = 0; i < changes; ++i) {
        Settings.AdjustmentSettings.imageBrightness = 60 - (i + 1) * 3;
        RefreshPreview();
        const int gaps[] = {20, 60, 120, 180};
        QElapsedTimer gap;
        gap.start();
        while (gap.elapsed() < gaps[i % 4])
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        Settings.AdjustmentSettings.imageBrightness = 61 - (i + 1) * 3;
        const int shown = ShownPreview(false).shownPictures;
        clock.restart();
        RefreshPreview();
        underWay.push_back(AwaitPicture(clock, shown));
        AwaitRepaint(clock);
    }
    const long long peak = StatusBytes("VmHWM");
    const double resizeStep = ResizeSteps();
    double stall = 0;
    const double actualSize = AwaitActualSize(stall);
    ClosePreviewWindow();
    const double median = times.empty() ? first : Median(times);
    const double worst = times.empty() ? first : *std::max_element(times.begin(), times.end());
    const double exact = exactTimes.empty() ? first : Median(exactTimes);
    std::printf("%d %d %d %.1f %.1f %.1f %lld %lld %.1f %.1f %.1f %.1f %.1f\n", width, height, changes, first, median,
                worst, peak - before, bitmapBytes, exact, actualSize, stall, Median(underWay), resizeStep);
    return 0;
}
