// The yardstick for the main window's start-up: a bare Qt main window of the
// same size with a menu, a toolbar and a status bar, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare main window"));
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("File"));
    QAction *quit = file->addAction(QStringLiteral("Exit"));
    QObject::connect(quit, &QAction::triggered, &application, &QApplication::quit);
    QToolBar *toolbar = window.addToolBar(QStringLiteral("Toolbar"));
    toolbar->addAction(window.style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("New"));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(510, 260);
    window.show();
    return application.exec();
}
