/*
 * Creates, centres and shows small dialogs that delete themselves on closing. A caller builds one
 * with NewFixedDialog, adds its controls and then shows it, for instance through ShowModalToOwner,
 * which returns at once, so the pointer must not be used after the window has closed.
 */
#include "gui/small_windows.h"

#include "gui/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

QDialog *NewFixedDialog(QWidget *owner, const QString &caption, int width, int height)
{
    auto *window = new QDialog(owner, FixedDialogFlags() | Qt::MSWindowsFixedSizeDialogHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    window->setAccessibleName(caption);
    window->setFixedSize(Scaled(QSize(width, height)));
    return window;
}

void CentreOnOwner(QDialog *window, QWidget *owner)
{
    QRect area;
    if (owner)
        area = owner->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // A 300 by 100 window over an area centred at (960, 540) moves to (810, 490).
    if (area.isValid())
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void ShowModalToOwner(QDialog *window, QWidget *owner)
{
    if (owner) {
        window->setWindowModality(Qt::WindowModal);
        const QPointer<QWidget> guardedOwner(owner);
        const QPointer<QWidget> hadFocus = QApplication::focusWidget();
        // Tied to destruction, so it depends on the delete-on-close attribute. Owner and focused
        // widget may both be gone by then, hence the guarded pointers.
        QObject::connect(window, &QObject::destroyed, [guardedOwner, hadFocus] {
            if (guardedOwner)
                ReturnFocus(guardedOwner, hadFocus);
        });
    }
    CentreOnOwner(window, owner);
    window->show();
    window->raise();
    window->activateWindow();
}
