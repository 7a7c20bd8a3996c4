#include "gui/open_with.h"

#include "engine/input_queue.h"
#include "gui/http_get_text.h"
#include "gui/main_window.h"
#include "platform/instance_handover.h"
#include "resources/language.h"

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTimer>

namespace {

constexpr int RetryMs = 250;

QString startFile;

// A modal window, a running conversion or a waiting update request has the
// main window; a file handed over meanwhile waits for it.
bool MainWindowIsFree()
{
    const QMainWindow *window = MainWindowWidget();
    return window && window->isEnabled() && QApplication::activeModalWidget() == nullptr && !HttpRequestWaiting();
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

    const int listener = ListenForHandover(ProductTitle());
    if (listener < 0)
        return;
    auto *notifier = new QSocketNotifier(listener, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [listener] {
        DeliverHandedOverFile(ReceiveHandover(listener));
    });
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [listener] { StopHandover(listener, ProductTitle()); });
}
