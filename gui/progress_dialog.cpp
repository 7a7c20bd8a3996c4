#include "gui/progress_dialog.h"

#include "engine/records/file_faults.h"
#include "engine/records/job_record.h"
#include "engine/run/worker.h"
#include "gui/announce.h"
#include "gui/dialogs.h"
#include "gui/main_window_controls.h"
#include "resources/language.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <mutex>

namespace {

constexpr int kPollMilliseconds = 15;
constexpr int kLabelWidth = 280;
// The dialog has no Stop button.
constexpr char kStopDescription[] = "To stop the conversion, press Escape or close this window; you are asked first.";

struct ProgressDialogState {
    QDialog *dialog = nullptr;
    QLabel *currentFile = nullptr;
    QProgressBar *progress = nullptr;
    QPushButton *ok = nullptr;
    QTimer *poll = nullptr;
    int n = 0;
    int g = 0;             // last shown index
    int f = 0;             // last read index
    ConversionRunHandle run;
    bool workerRunning = false;
    bool stopped = false;
    bool quitWhenEnded = false;
    int cw = 7;            // average character width
    int maxChars = 40;
    // The files of the run that failed, as the command line reports them
    // ("PATH: REASON"); the workers add to it.
    std::mutex refusedMutex;
    QStringList refusedFiles;
};

ProgressDialogState *openDialog = nullptr;

// Waits for the run; the window's job goes on with its counters. The number
// of files converted.
int EndRun(ProgressDialogState &state)
{
    const ConversionRunResult result = WaitForConversionRun(*state.run);
    ConversionJob.fileCounter = result.fileCounter;
    ConversionJob.randomNumber = result.randomNumber;
    return result.convertedCount;
}

QString ProgressText(int f, int n)
{
    return FillPlaceholders(Translate(QStringLiteral("Msg"), QStringLiteral("Progress")), QString::number(f),
                            QString::number(n));
}

QString ConvertedText(int converted, int n)
{
    return FillPlaceholders(Translate(QStringLiteral("Msg"), QStringLiteral("Files converted")),
                            QString::number(converted), QString::number(n));
}

// Qt signals a window title's change to no screen reader by itself.
void SetTitle(QDialog *dialog, const QString &title)
{
    dialog->setWindowTitle(title);
    RaiseAccessibleEvent(dialog, QAccessible::NameChanged);
}

// What a screen reader reads of the bar besides its position: the files
// ended and the run's total.
void ShowDone(ProgressDialogState &state, int done)
{
    const QString text = ConvertedText(done, state.n);
    if (state.progress->accessibleDescription() == text)
        return;
    state.progress->setAccessibleDescription(text);
    RaiseAccessibleEvent(state.progress, QAccessible::DescriptionChanged);
}

void ShowEnd(ProgressDialogState &state)
{
    state.workerRunning = false;
    const int converted = EndRun(state);
    const QString stoppedText = Translate(QStringLiteral("Msg"), QStringLiteral("Conversion is not complete"));
    ShowDone(state, converted);
    if (state.stopped) {
        SetStatusText(stoppedText);
        state.currentFile->setText(stoppedText);
        SetTitle(state.dialog, stoppedText + QLatin1Char(' ') + ProgressText(state.f, state.n));
    } else {
        const QString complete = Translate(QStringLiteral("Msg"), QStringLiteral("Conversion complete"));
        const QString count = ConvertedText(converted, state.n);
        // A run that left files unconverted is never called complete.
        const bool failed = converted < state.n;
        SetStatusText(failed ? count : complete);
        SetTitle(state.dialog, (failed ? stoppedText : complete) + QLatin1Char(' ') + ProgressText(state.f, state.n));
        state.currentFile->setText(count);
        state.progress->setValue(state.n + 1);
    }
    state.ok->setEnabled(true);
    state.ok->setFocus();
    if (state.quitWhenEnded)
        state.dialog->accept();
}

// One poll: the file under way while the worker runs, the result once it has ended.
void Poll(ProgressDialogState &state)
{
    if (!state.workerRunning)
        return;
    const ProgressSnapshot snapshot = ReadProgress(*state.run);
    state.f = snapshot.currentIndex;
    if (snapshot.finished) {
        ShowEnd(state);
        return;
    }
    if (state.f <= state.g)
        return;  // touched only when the index has grown
    state.g = state.f;
    SetTitle(state.dialog, Translate(QStringLiteral("Dialog"), QStringLiteral("Convert Progress")) + QLatin1Char(' ') +
                               ProgressText(state.f, state.n));
    ShowDone(state, snapshot.done);
    QString text = snapshot.currentFile;
    if (state.cw * text.size() > kLabelWidth)
        text = ShortenMiddle(text, state.maxChars);
    state.currentFile->setText(text);
    state.progress->setValue(state.f);
}

// The close box and Escape: while the worker runs, the stop question (the
// run is held and the polling paused meanwhile); afterwards, the end.
void CloseRequest(ProgressDialogState &state)
{
    if (!state.workerRunning) {
        state.dialog->accept();
        return;
    }
    if (state.stopped)
        return;  // already stopping: the end follows by itself
    HoldConversionRun(*state.run);
    state.poll->stop();
    const bool stop = AskBreakConversion();
    // A termination request while the question was open has stopped the run already.
    state.stopped = stop || state.stopped;
    if (state.stopped)
        StopConversionRun(*state.run);
    else
        ResumeConversionRun(*state.run);
    state.poll->start();
}

class ProgressDialogEvents : public QObject {
public:
    ProgressDialogEvents(ProgressDialogState &state) : QObject(state.dialog), state(state) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != state.dialog)
            return false;
        if (event->type() == QEvent::Close && state.dialog->result() != QDialog::Accepted) {
            event->ignore();
            CloseRequest(state);
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            CloseRequest(state);
            return true;
        }
        return false;
    }

private:
    ProgressDialogState &state;
};

void CreateControls(ProgressDialogState &state)
{
    QDialog *dialog = state.dialog;
    // A title bar with its close box only. The window and the label carry no
    // set names: screen readers read their live texts.
    dialog->setWindowFlags(FixedDialogFlags());
    dialog->setFixedSize(300, 110);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(Translate(QStringLiteral("Dialog"), QStringLiteral("Convert Progress")));
    dialog->setAccessibleDescription(QLatin1String(kStopDescription));
    state.currentFile = new QLabel(dialog);
    state.currentFile->setGeometry(10, 13, kLabelWidth, 20);
    state.progress = new QProgressBar(dialog);
    state.progress->setGeometry(10, 40, kLabelWidth, 20);
    state.progress->setRange(0, state.n + 1);
    state.progress->setValue(0);
    state.progress->setTextVisible(false);
    state.progress->setAccessibleName(QStringLiteral("Progress"));
    // During the run the bar has the focus, so a keyboard or screen-reader
    // user is somewhere; it reads the files ended of the total.
    state.progress->setFocusPolicy(Qt::TabFocus);
    ShowDone(state, 0);
    state.ok = new QPushButton(Translate(QStringLiteral("Dialog"), QStringLiteral("OK")), dialog);
    state.ok->setGeometry(110, 75, 80, 25);
    state.ok->setDefault(true);
    state.ok->setEnabled(false);
    QObject::connect(state.ok, &QPushButton::clicked, dialog, [&state] {
        if (!state.workerRunning)
            state.dialog->accept();
    });
}

} // namespace

void ProgressDialog(RunRequest request)
{
    const QPointer<QWidget> hadFocus = QApplication::focusWidget();
    ProgressDialogState state;
    state.n = int(request.inputs.total);
    QMainWindow *owner = MainWindowWidget();
    QDialog dialog(owner);
    state.dialog = &dialog;
    CreateControls(state);
    // The average width of nine typical characters; the 280-pixel budget
    // gives the longest text shown whole.
    const int measured = QFontMetrics(dialog.font()).horizontalAdvance(QStringLiteral("abc123:\\-")) / 9;
    state.cw = measured > 0 ? measured : 7;
    state.maxChars = kLabelWidth / state.cw;
    dialog.installEventFilter(new ProgressDialogEvents(state));

    QTimer poll;
    state.poll = &poll;
    poll.setInterval(kPollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&state] { Poll(state); });

    if (owner) {
        const QRect area = owner->frameGeometry();
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }

    openDialog = &state;
    request.refusedFile = [&state](const QString &path, FileFault fault) {
        const std::lock_guard lock(state.refusedMutex);
        state.refusedFiles << path + QStringLiteral(": ") + FileFaultReason(fault);
    };
    state.run = StartConversionRun(std::move(request));
    state.workerRunning = state.run != nullptr;
    if (!state.workerRunning)
        state.ok->setEnabled(true);
    // The dialog has the keyboard focus: on the bar during the run.
    dialog.show();
    dialog.activateWindow();
    (state.workerRunning ? static_cast<QWidget *>(state.progress) : state.ok)->setFocus();
    poll.start();
    dialog.exec();
    poll.stop();
    // Whatever ended the dialog, the run has ended before its state goes.
    if (state.workerRunning) {
        StopConversionRun(*state.run);
        EndRun(state);
        state.workerRunning = false;
    }
    openDialog = nullptr;
    const QStringList refused = std::exchange(state.refusedFiles, {});
    ReturnFocus(owner, hadFocus);
    if (state.quitWhenEnded) {
        EndEventLoop();
        return;
    }
    // Why each failed file failed, in the command line's words.
    if (!refused.isEmpty())
        ShowWarning(refused.join(QLatin1Char('\n')));
}

bool AskBreakConversion()
{
    return Dialogs.question(MessageIcon::Warning, Translate(QStringLiteral("Msg"), QStringLiteral("Warning")),
                            Translate(QStringLiteral("Msg"), QStringLiteral("Ask break conversion")));
}

QString ShortenMiddle(const QString &text, int n)
{
    if (text.isEmpty() || text.size() <= n)
        return text;
    const int k = (n - 3) / 2;
    return text.left(k) + QStringLiteral("...") + text.right(k);
}

bool RequestProgressDialogQuit()
{
    if (openDialog == nullptr)
        return false;
    openDialog->quitWhenEnded = true;
    if (!openDialog->workerRunning) {
        openDialog->dialog->accept();
    } else if (!openDialog->stopped) {
        openDialog->stopped = true;
        StopConversionRun(*openDialog->run);
    }
    return true;
}

bool ConversionRunOpen()
{
    return openDialog != nullptr;
}

QDialog *OpenProgressDialog()
{
    return openDialog ? openDialog->dialog : nullptr;
}

ProgressSnapshot OpenRunProgress()
{
    if (openDialog == nullptr || openDialog->run == nullptr) {
        ProgressSnapshot none;
        none.finished = true;
        return none;
    }
    return ReadProgress(*openDialog->run);
}
