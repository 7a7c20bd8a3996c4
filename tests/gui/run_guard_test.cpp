// A conversion under way cannot be disturbed: the main window's controls and
// commands refuse while it runs, however they are reached (the mouse, the
// keyboard or a screen reader's "activate"), and Exit waits for the file
// under way.
#include "window_fixture.h"

#include "engine/run/worker.h"
#include "gui/convert_action.h"
#include "gui/preferences/window.h"
#include "gui/progress_dialog.h"
#include "gui/window_job.h"
#include "support/run_support.h"

#include <QAccessibleActionInterface>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Activates, as a screen reader does, every menu item and every button of
// the main window; the number of controls activated.
int ActivateEveryControl()
{
    int activated = 0;
    const auto activate = [&activated](QAccessibleInterface *control) {
        if (control == nullptr || control->actionInterface() == nullptr)
            return;
        control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ++activated;
    };
    for (QMenu *menu : MainWindow.window->menuBar()->findChildren<QMenu *>()) {
        QAccessibleInterface *items = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; i < items->childCount(); ++i)
            activate(items->child(i));
    }
    for (QToolButton *button : MainWindow.window->findChildren<QToolButton *>())
        activate(QAccessible::queryAccessibleInterface(button));
    return activated;
}

// Whether the application was asked to quit: its event loops then end at once.
bool QuitAsked()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    return probe.exec() == -1;
}

class RunGuardTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Windows that would open if a command got through.
        RegisterPreferencesWindow();
        SecondaryWindows.ShowAboutWindow = [] { Asked.messages << "About opened"; };
        SecondaryWindows.ShowConverterSearch = [] { Asked.messages << "Converter search opened"; };
    }
    // Converts with a text watermark; whileRunning is called once, as soon
    // as the worker has begun the file. The dialog's end is read and OK
    // pressed, unless the dialog closes by itself.
    QString ConvertWhile(const std::function<void()> &whileRunning)
    {
        Settings.WatermarkSettings.doWatermark = DoWatermark::Text;
        Settings.WatermarkSettings.text = "Hi";
        EXPECT_TRUE(AddInputFile(LargeTarga(work)));
        QString end;
        bool called = false;
        QTimer watcher;
        watcher.setInterval(1);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QDialog *dialog = OpenProgressDialog();
            if (dialog == nullptr)
                return;
            if (!called) {
                if (OpenRunProgress().currentIndex >= 1) {
                    called = true;
                    whileRunning();
                }
                return;
            }
            auto *ok = dialog->findChild<QPushButton *>();
            if (!ok->isEnabled() || !dialog->isVisible())
                return;
            end = dialog->windowTitle() + " | " + dialog->findChild<QLabel *>()->text();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        watcher.start();
        ConvertAction();
        EXPECT_TRUE(called);
        return end;
    }
};

} // namespace

TEST_F(RunGuardTest, NoControlOrCommandReachesTheWindowDuringARun)
{
    int activated = 0;
    QDialog *dialog = nullptr;
    const QString end = ConvertWhile([&] {
        dialog = OpenProgressDialog();
        EXPECT_TRUE(MainWindowBusy());
        for (QWidget *part : {MainWindow.container, static_cast<QWidget *>(MainWindow.window->menuBar()),
                              static_cast<QWidget *>(MainWindow.toolbar)})
            EXPECT_FALSE(part->isEnabled());
        activated = ActivateEveryControl();
        // The commands themselves refuse too, given any other way.
        for (const CommandRow &row : CommandTable)
            if (row.id != CommandId::Exit)
                RunCommand(row.id);
        QTest::keyClick(MainWindow.window, Qt::Key_F5);
        QTest::keyClick(MainWindow.window, Qt::Key_N, Qt::ControlModifier);
        // A file dropped meanwhile is refused, on the window and on the field.
        QMimeData drop;
        drop.setUrls({QUrl::fromLocalFile(Fixture("tga-corpus/common/200x32_rgb_bl_raw.tga", "dropped.tga"))});
        for (QWidget *target : {static_cast<QWidget *>(MainWindow.window), static_cast<QWidget *>(MainWindow.inputField)}) {
            QDropEvent event(QPointF(20, 10), Qt::CopyAction, &drop, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        }
        EXPECT_EQ(OpenProgressDialog(), dialog);
    });
    // Menus (with their separators), toolbar 0, the three small buttons, Convert.
    EXPECT_GE(activated, 20);
    EXPECT_EQ(end, "Conversion complete (1/1) | Files converted: 1 of 1");
    EXPECT_EQ(PreferencesWindow(), nullptr);
    EXPECT_TRUE(Asked.messages.isEmpty());
    EXPECT_FALSE(QuitAsked());
    EXPECT_EQ(MainWindow.inputField->text(), work.filePath("large.tga"));  // New refused too
    // The window is whole again afterwards.
    EXPECT_FALSE(MainWindowBusy());
    EXPECT_TRUE(MainWindow.container->isEnabled());
    EXPECT_TRUE(MainWindow.toolbar->actions().value(0)->isEnabled());

    // The output carries its watermark: byte for byte what the command line
    // writes for the same settings, and not what it writes without one.
    RunSandbox box;
    QFile::copy(work.filePath("large.tga"), box.path("large.tga"));
    const QByteArray window = ReadBytes(work.filePath("large.jpg"));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_EQ(box.run({"-i", box.path("large.tga"), "--wm-text=Hi"}).exitCode, 0);
    EXPECT_TRUE(ReadBytes(box.path("large.jpg")) == window);
    ASSERT_EQ(box.run({"-i", box.path("large.tga")}).exitCode, 0);
    EXPECT_FALSE(ReadBytes(box.path("large.jpg")) == window);
}

TEST_F(RunGuardTest, ExitDuringARunEndsTheFileUnderWayThenQuits)
{
    const QString end = ConvertWhile([] { RunCommand(CommandId::Exit); });
    // The dialog closed by itself once the file was written; then the quit.
    EXPECT_EQ(end, "");
    EXPECT_EQ(OpenProgressDialog(), nullptr);
    EXPECT_EQ(Status(), "Conversion stopped");
    EXPECT_GT(QFileInfo(work.filePath("large.jpg")).size(), 0);
    EXPECT_TRUE(QuitAsked());
}
