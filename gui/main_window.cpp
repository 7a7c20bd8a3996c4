#include "gui/main_window.h"

#include "engine/formats.h"
#include "engine/settings.h"
#include "platform/quit_signals.h"
#include "resources/language.h"

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>

namespace {

QMainWindow *mainWindow = nullptr;

} // namespace

QMainWindow *MainWindowWidget()
{
    return mainWindow;
}

void CreateMainWindow()
{
    const WindowSettings &placement = Settings.WindowSettings;
    delete mainWindow;  // a rebuilt window replaces the old one
    mainWindow = new QMainWindow;
    mainWindow->setWindowTitle(ProductTitle());
    mainWindow->setAccessibleName(ProductTitle());
    mainWindow->setMinimumSize(510, 260);
    mainWindow->setMaximumHeight(260);
    mainWindow->move(placement.x, placement.y);
    mainWindow->resize(placement.width, placement.height);
}

void FinishMainWindow()
{
    BuildInputFormatMap();
    BuildFormatTable();
    if (Settings.WindowSettings.isMaximized)
        mainWindow->setWindowState(mainWindow->windowState() | Qt::WindowMaximized);
    ResetConversionJob();
    mainWindow->show();
}

void RunEventLoop()
{
    // The window closing (close box, Exit, a termination request) ends the loop.
    QApplication::setQuitOnLastWindowClosed(true);
    QSocketNotifier *quitRequests = nullptr;
    if (QuitSignalDescriptor() >= 0) {
        quitRequests = new QSocketNotifier(QuitSignalDescriptor(), QSocketNotifier::Read, mainWindow);
        QObject::connect(quitRequests, &QSocketNotifier::activated, mainWindow, [] { mainWindow->close(); });
    }
    QApplication::exec();
    StoreWindowPlacement();
}

void StoreWindowPlacement()
{
    WindowSettings &placement = Settings.WindowSettings;
    const Qt::WindowStates state = mainWindow->windowState();
    if (state & Qt::WindowMinimized) {
        // A minimised window stores nothing.
    } else if (state & Qt::WindowMaximized) {
        placement.isMaximized = 1;
    } else {
        placement.isMaximized = 0;
        placement.width = mainWindow->width();
        placement.height = mainWindow->height();
        placement.x = mainWindow->pos().x();
        placement.y = mainWindow->pos().y();
    }
    if (Settings.AdvancedSettings.outFoldersHistory == OutFoldersHistory::CleanOnExit)
        Settings.FileSettings.recentOutFolders.clear();
}
