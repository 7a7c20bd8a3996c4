// The main window's controls, shared with the pieces of the window that
// fill and read them (the input list, the progress dialog), and the few
// operations on them that need nothing else of the window.
#pragma once

class QComboBox;
class QString;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;

// The main window's controls; all null before CreateMainWindow.
struct MainWindowControls {
    QMainWindow *window = nullptr;
    QToolBar *toolbar = nullptr;          // toolbar 0
    QLabel *status = nullptr;             // the status bar's one field
    QWidget *container = nullptr;
    QLabel *inputLabel = nullptr;
    QLineEdit *inputField = nullptr;
    QToolBar *inputButton = nullptr;      // one-button toolbars
    QLabel *folderLabel = nullptr;
    QComboBox *outputFolderList = nullptr;
    QToolBar *folderButton = nullptr;
    QLabel *formatLabel = nullptr;
    QComboBox *outputFormatList = nullptr;
    QToolBar *formatButton = nullptr;
    QToolButton *convertButton = nullptr;
    QLabel *notice = nullptr;
};
extern MainWindowControls MainWindow;

// The one-button toolbars' side in pixels.
inline constexpr int OneButtonSize = 24;

// The main window; null before CreateMainWindow.
QMainWindow *MainWindowWidget();

// Places the container and the controls that follow the window's width.
void LayoutMainWindow();

void SetStatusText(const QString &text);

// Ends the event loop at once (the Exit command ends a run first).
void EndEventLoop();
