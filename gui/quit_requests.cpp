#include "gui/quit_requests.h"

#include "gui/main_window_controls.h"
#include "platform/quit_signals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>

#include <unistd.h>

namespace {

bool requested = false;
void (*quitAction)() = EndEventLoop;

// A message box waiting for its answer gets No, or its escape button.
void AnswerOpenQuestion()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr)
        return;
    QAbstractButton *answer = box->button(QMessageBox::No);
    if (answer == nullptr)
        answer = box->escapeButton();
    if (answer)
        answer->click();
}

void TakeQuitRequest()
{
    char bytes[16];
    while (read(QuitSignalDescriptor(), bytes, sizeof bytes) > 0) {
    }
    requested = true;
    AnswerOpenQuestion();
    // As Exit: a conversion under way is stopped first, and its dialog
    // quits once its worker has ended.
    quitAction();
}

} // namespace

void WatchQuitRequests()
{
    static QSocketNotifier *watcher = nullptr;
    if (watcher != nullptr || QuitSignalDescriptor() < 0)
        return;
    watcher = new QSocketNotifier(QuitSignalDescriptor(), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(watcher, &QSocketNotifier::activated, watcher, TakeQuitRequest);
}

bool QuitRequested()
{
    return requested;
}

void SetQuitRequestAction(void (*action)())
{
    quitAction = action;
}
