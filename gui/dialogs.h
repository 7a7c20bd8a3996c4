// The message boxes, the file and folder requesters and the shell's "open"
// action of the windows. Each goes through a replaceable slot that holds the
// real dialog; tests put their own answers there.
#pragma once

#include <QString>
#include <Qt>

class QWidget;

enum class MessageIcon { Information, Warning, Error, Question };

struct DialogSlots {
    // A message box with an OK button.
    void (*message)(MessageIcon icon, const QString &title, const QString &text);
    // A Yes/No box with the given icon; true for Yes.
    bool (*question)(MessageIcon icon, const QString &title, const QString &text);
    // One existing file, or "" on cancel. The filter is in Qt's syntax
    // (entries separated by ";;", patterns in parentheses).
    QString (*openFile)(const QString &title, const QString &start, const QString &filter);
    // An existing folder, or "" on cancel.
    QString (*chooseFolder)(const QString &title, const QString &start);
    // Opens a URL with the desktop's default program; false when it cannot.
    bool (*openUrl)(const QString &url);
};

// The slots in use; RealDialogs() until a test replaces them.
extern DialogSlots Dialogs;
DialogSlots RealDialogs();

// The file and folder requesters as the windows ask them: afterwards the
// window that asked is active again with the focus on the control that had
// it, which Qt's own requesters leave without a focused control.
QString AskForFile(const QString &title, const QString &start, const QString &filter);
QString AskForFolder(const QString &title, const QString &start);

// After a secondary window: `window` active again and the focus on `control`
// when it is still a usable control of it, else on the window's own focus
// control, else on its first one; a screen reader hears where it landed.
void ReturnFocus(QWidget *window, QWidget *control);

// Titled Translate("Msg", "Warning") with the warning icon.
void ShowWarning(const QString &text);
// Titled Translate("Msg", "Error") with the error icon.
void ShowError(const QString &text);
// The information icon.
void ShowInfoMessage(const QString &title, const QString &text);
// A Yes/No question with the question icon; true for Yes.
bool AskQuestion(const QString &title, const QString &text);

// The frame of the fixed-size modal windows: a title bar with a close box,
// no minimise or maximise (a minimised modal window would leave the main
// window blocked with nothing to show for it).
Qt::WindowFlags FixedDialogFlags();

// The shell's "open" for a URL, a mailto: address or a local file path (an
// absolute path is opened as a file). False when nothing could open it.
bool OpenDocument(const QString &target);
