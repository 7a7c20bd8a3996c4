// Opens the preferences window on a real display, on the page given as the
// first argument (0..8), for looking at it and taking the documentation's
// pictures: with a second argument that is not empty, a screenshot of the window is saved
// there and the program ends.
#include "engine/records/job_record.h"
#include "engine/settings/default_settings.h"
#include "engine/settings/formats.h"
#include "gui/preferences/window.h"
#include "gui/window_job.h"
#include "resources/language.h"
#include "resources/qtgui/builtin_images.h"
#include "resources/qtgui/themes.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    BuildLanguageTable();
    LoadBuiltinImages();
    ScanThemes();
    LoadDefaultSettings(false);
    LoadThemeImages(true, true, true);
    // Show the rows a page can hide.
    Settings.FrameSettings.doFrame = DoFrame::Solid;
    Settings.WatermarkSettings.doWatermark = argc > 3 ? DoWatermark::Image : DoWatermark::Text;
    WindowJob.preferencesStartPage = static_cast<int8_t>(argc > 1 ? QString(argv[1]).toInt() : 0);
    OpenPreferences(nullptr);
    if (argc > 2 && argv[2][0] != '\0') {
        const QString path = QString::fromLocal8Bit(argv[2]);
        QTimer::singleShot(1500, [path] {
            QWidget *window = PreferencesWindow();
            const QRect frame = window->frameGeometry();
            window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(path);
            QApplication::quit();
        });
    }
    return application.exec();
}
