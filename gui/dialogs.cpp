#include "gui/dialogs.h"

#include "gui/announce.h"
#include "gui/quit_requests.h"
#include "resources/language.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

// Secondary windows are modal to the window that has the focus.
QWidget *DialogParent()
{
    // This is null when no window of the program is active; the dialog then opens without a
    // parent.
    return QApplication::activeWindow();
}

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // about an icon added later and not handled here.
    return QMessageBox::NoIcon;
}

// Texts of the language table end their lines in CR LF; shown (and read by
// screen readers) they end in a line feed alone.
QString ShownText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Once the program is ending on a termination request, nothing more is
// asked: a message is not shown and a question is answered No.
void RealMessage(MessageIcon icon, const QString &title, const QString &text)
{
    if (QuitRequested())
        return;
    QMessageBox box(BoxIcon(icon), title, ShownText(text), QMessageBox::Ok, DialogParent());
    box.setAccessibleName(title);
    box.exec();
}

bool RealQuestion(MessageIcon icon, const QString &title, const QString &text)
{
    if (QuitRequested())
        return false;
    QMessageBox box(BoxIcon(icon), title, ShownText(text), QMessageBox::Yes | QMessageBox::No, DialogParent());
    box.setAccessibleName(title);
    return box.exec() == QMessageBox::Yes;
}

QString RealOpenFile(const QString &title, const QString &start, const QString &filter)
{
    return QFileDialog::getOpenFileName(DialogParent(), title, start, filter);
}

QString RealChooseFolder(const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(DialogParent(), title, start);
}

bool RealOpenUrl(const QString &url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

} // namespace

DialogSlots RealDialogs()
{
    // The values are matched by position, so their order must follow the members of DialogSlots.
    return {RealMessage, RealQuestion, RealOpenFile, RealChooseFolder, RealOpenUrl};
}

DialogSlots Dialogs = RealDialogs();

namespace {

bool Usable(const QWidget *control, const QWidget *window)
{
    return control != nullptr && control != window && control->window() == window && control->isVisible() &&
           control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

QWidget *FirstFocusable(QWidget *window)
{
    for (QWidget *next = window->nextInFocusChain(); next != nullptr && next != window; next = next->nextInFocusChain())
        if (Usable(next, window))
            return next;
    return nullptr;
}

// Runs a requester with the focus given back to the asking window's control,
// once the command that asked has shown the answer (a list it refills
// announces its entry), so that a screen reader's last word is the focus.
template <typename Ask>
QString KeepingFocus(const Ask &ask)
{
    const QPointer<QWidget> control = QApplication::focusWidget();
    const QPointer<QWidget> window = control ? control->window() : QApplication::activeWindow();
    const QString answer = ask();
    if (window) {
        ReturnFocus(window, control);
        QTimer::singleShot(0, window.data(), [window, control] { ReturnFocus(window, control); });
    }
    return answer;
}

} // namespace

QString AskForFile(const QString &title, const QString &start, const QString &filter)
{
    return KeepingFocus([&] { return Dialogs.openFile(title, start, filter); });
}

QString AskForFolder(const QString &title, const QString &start)
{
    return KeepingFocus([&] { return Dialogs.chooseFolder(title, start); });
}

void ReturnFocus(QWidget *window, QWidget *control)
{
    if (window == nullptr)
        return;
    window = window->window();
    window->activateWindow();
    // The window system gave the window its focus back while the modal
    // window was still closing, an activation Qt drops; without this, keys
    // reach the control but no window or control is active or focused for
    // screen readers.
    if (QApplication::activeWindow() == nullptr && window->isVisible())
        QApplication::setActiveWindow(window);
    QWidget *target = Usable(control, window)                 ? control
                      : Usable(window->focusWidget(), window) ? window->focusWidget()
                                                              : FirstFocusable(window);
    if (target == nullptr)
        return;
    target->setFocus(Qt::ActiveWindowFocusReason);
    // A control that kept Qt's focus raises no event by itself.
    RaiseAccessibleEvent(target, QAccessible::Focus);
}

void ShowWarning(const QString &text)
{
    Dialogs.message(MessageIcon::Warning, Translate("Msg", "Warning"), text);
}

void ShowError(const QString &text)
{
    Dialogs.message(MessageIcon::Error, Translate("Msg", "Error"), text);
}

void ShowInfoMessage(const QString &title, const QString &text)
{
    Dialogs.message(MessageIcon::Information, title, text);
}

bool AskQuestion(const QString &title, const QString &text)
{
    return Dialogs.question(MessageIcon::Question, title, text);
}

Qt::WindowFlags FixedDialogFlags()
{
    // CustomizeWindowHint turns off the default title bar buttons, so only the hints named here
    // apply.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

bool OpenDocument(const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return Dialogs.openUrl(QUrl::fromLocalFile(target).toString());
    return Dialogs.openUrl(target);
}
