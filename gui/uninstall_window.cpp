/*
 * Shows one small dialog with a ticked box and a Next button, and opens a web page if the box is
 * still ticked when Next is pressed. RunUninstallWindow prepares the application, then
 * RunUninstallDialog builds the window, blocks until it ends and deletes it.
 */
#include "gui/uninstall_window.h"

#include "gui/dialogs.h"
#include "gui/small_windows.h"
#include "gui/windowed_mode.h"
#include "platform/publisher_addresses.h"
#include "platform/qtgui/font_configuration.h"
#include "resources/language.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

namespace {

QString Text(const char *key)
{
    return Translate(QStringLiteral("Uninstall"), QLatin1String(key));
}

} // namespace

QDialog *NewUninstallWindow()
{
    QDialog *window = NewFixedDialog(nullptr, Text("Title"), 300, 100);
    window->setObjectName(QStringLiteral("UninstallWindow"));
    auto *visit = Place(new QCheckBox(Text("Uninstall Text"), window), QRect(30, 20, 250, 20), Text("Uninstall Text"));
    visit->setChecked(true);
    auto *next = Place(new QPushButton(Text("Next"), window), QRect(200, 60, 80, 25), Text("Next"));
    next->setDefault(true);
    QObject::connect(next, &QPushButton::clicked, window, [window, visit] {
        if (visit->isChecked())
            OpenDocument(UninstallPage());
        window->accept();
    });
    CentreOnOwner(window, nullptr);
    return window;
}

void RunUninstallDialog()
{
    QDialog *window = NewUninstallWindow();
    // NewFixedDialog sets delete-on-close. Left on, exec would destroy the window itself and the
    // delete below would free it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->exec();
    delete window;
}

void RunUninstallWindow()
{
    if (!StartWindowedApplication())
        return;
    // Waits before the window is built, because its sizes are scaled once, at construction.
    AwaitFontConfiguration();
    RunUninstallDialog();
}
