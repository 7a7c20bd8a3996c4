#include "gui/open_with.h"

#include "engine/settings/formats.h"
#include "gui/http_get_text.h"
#include "gui/main_window_controls.h"
#include "gui/quit_requests.h"
#include "gui/window_job.h"
#include "platform/instance_handover.h"
#include "platform/regular_file.h"
#include "resources/language.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int RetryMs = 250;
// A second copy sends its path at once; a connection that has not finished
// within this time is dropped, whatever it does meanwhile.
constexpr int HandoverDeadlineMs = 3000;
// Connections read side by side; a new one pushes out the oldest, so idle
// clients can never keep a real second copy out.
constexpr std::size_t MaxOpenHandovers = 4;

QString startFile;

struct OpenHandover {
    int connection;
    QSocketNotifier *readable;
    QByteArray received;
};

int listener = -1;
QSocketNotifier *listening = nullptr;
std::vector<OpenHandover> openHandovers;  // oldest first

// A modal window, a running conversion or a waiting update request has the
// main window; a file handed over meanwhile waits for it.
bool MainWindowIsFree()
{
    const QMainWindow *window = MainWindowWidget();
    return window && window->isEnabled() && QApplication::activeModalWidget() == nullptr && !HttpRequestWaiting();
}

// Only what the window will open is confirmed to the other copy: an
// absolute path of a regular, non-empty file of an accepted input
// extension. A folder, a missing or a relative path or another kind of file
// is answered "not taken", so the sender knows it was dropped.
bool TakesHandedOverPath(const QString &path)
{
    return QDir::isAbsolutePath(path) && IsRegularFile(path) && QFileInfo(path).size() > 0
        && IsAcceptedInputFile(path);
}

void EndHandover(QSocketNotifier *readable, bool taken)
{
    const auto entry = std::find_if(openHandovers.begin(), openHandovers.end(),
                                    [readable](const OpenHandover &open) { return open.readable == readable; });
    if (entry == openHandovers.end())
        return;
    // The notifier may be the one whose signal is running, so it goes later;
    // it is disabled before its descriptor closes.
    readable->setEnabled(false);
    readable->deleteLater();
    CloseHandover(entry->connection, taken);
    openHandovers.erase(entry);
}

void ReadFromHandover(QSocketNotifier *readable)
{
    const auto entry = std::find_if(openHandovers.begin(), openHandovers.end(),
                                    [readable](const OpenHandover &open) { return open.readable == readable; });
    if (entry == openHandovers.end())
        return;
    QString path;
    const HandoverRead read = ReadHandover(entry->connection, entry->received, path);
    if (read == HandoverRead::Waiting)
        return;
    const bool taken = read == HandoverRead::Complete && TakesHandedOverPath(path);
    EndHandover(readable, taken);
    if (taken)
        DeliverHandedOverFile(path);
}

void AcceptHandovers()
{
    // A few per turn of the event loop: a flood of connections cannot hold it.
    for (std::size_t turn = 0; turn < MaxOpenHandovers; ++turn) {
        const int connection = AcceptHandover(listener);
        if (connection < 0)
            return;
        if (openHandovers.size() >= MaxOpenHandovers)
            EndHandover(openHandovers.front().readable, false);
        auto *readable = new QSocketNotifier(connection, QSocketNotifier::Read, QCoreApplication::instance());
        openHandovers.push_back({connection, readable, {}});
        QObject::connect(readable, &QSocketNotifier::activated, readable, [readable] { ReadFromHandover(readable); });
        QTimer::singleShot(HandoverDeadlineMs, readable, [readable] { EndHandover(readable, false); });
    }
}

} // namespace

void SetStartFile(const QString &path)
{
    startFile = path;
}

void DeliverHandedOverFile(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!MainWindowIsFree()) {
        QTimer::singleShot(RetryMs, [path] { DeliverHandedOverFile(path); });
        return;
    }
    AddInputFile(path);
    QMainWindow *window = MainWindowWidget();
    window->raise();
    window->activateWindow();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 2);
}

void OpenStartFileAndListen()
{
    if (!startFile.isEmpty())
        AddInputFile(startFile);
    startFile.clear();
    // A run that is already ending (a termination request during the start)
    // never enters the event loop, so it would not read nor remove a socket.
    if (!QuitRequested())
        ListenForHandedOverFiles();
}

void ListenForHandedOverFiles()
{
    if (listener >= 0)
        return;
    listener = ListenForHandover(ProductTitle());
    if (listener < 0)
        return;
    listening = new QSocketNotifier(listener, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(listening, &QSocketNotifier::activated, listening, AcceptHandovers);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, listening,
                     StopListeningForHandedOverFiles);
}

void StopListeningForHandedOverFiles()
{
    while (!openHandovers.empty())
        EndHandover(openHandovers.front().readable, false);
    if (listener < 0)
        return;
    listening->setEnabled(false);
    listening->deleteLater();
    listening = nullptr;
    StopHandover(listener, ProductTitle());
    listener = -1;
}
