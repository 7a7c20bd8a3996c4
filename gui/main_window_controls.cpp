/*
 * Holds the single shared set of main window controls and the small operations that need only
 * those pointers. Layout derives everything from the window's present size and the heights of its
 * bars, so it has to run again after a change to either.
 */
#include "gui/main_window_controls.h"

#include "gui/font_scale.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

MainWindowControls MainWindow;

namespace {

// A bar's height as laid out, or as it asks to be before the first layout.
int MeasuredHeight(const QWidget *bar)
{
    return bar->testAttribute(Qt::WA_WState_Created) && bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

} // namespace

QMainWindow *MainWindowWidget()
{
    return MainWindow.window;
}

// Qt ignores an exit request made before the event loop runs, so an earlier call is lost.
void EndEventLoop()
{
    QCoreApplication::exit(0);
}

void LayoutMainWindow()
{
    QMainWindow *window = MainWindow.window;
    // The remaining controls are used without a check, so they must exist by the time the
    // container does.
    if (window == nullptr || MainWindow.container == nullptr)
        return;
    const int w = window->width();
    const int h = window->height();
    const int menuHeight = MeasuredHeight(window->menuBar());
    const int toolbarHeight = MeasuredHeight(MainWindow.toolbar);
    const int statusHeight = MeasuredHeight(window->statusBar());
    // The container gets the height the three bars leave, less a fixed scaled margin.
    MainWindow.container->setGeometry(0, 0, w, h - menuHeight - toolbarHeight - statusHeight - Scaled(40));
    for (QWidget *field : {static_cast<QWidget *>(MainWindow.inputField),
                           static_cast<QWidget *>(MainWindow.outputFolderList),
                           static_cast<QWidget *>(MainWindow.outputFormatList)})
        field->resize(w - Scaled(160), field->height());
    const int buttonRows[] = {19, 59, 99};
    QToolBar *buttons[] = {MainWindow.inputButton, MainWindow.folderButton, MainWindow.formatButton};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setGeometry(w - Scaled(146), Scaled(buttonRows[i]), Scaled(OneButtonSize), Scaled(OneButtonSize));
    // Only x follows the window; the button keeps the y it was given before.
    MainWindow.convertButton->move(w - Scaled(110), MainWindow.convertButton->y());
    window->update();
}

void SetStatusText(const QString &text)
{
    // A text set before the label exists is dropped, not kept for later.
    if (MainWindow.status)
        MainWindow.status->setText(text);
}
