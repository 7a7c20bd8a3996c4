/*
 * Checks that EnsureGuiApplication creates one offscreen application and keeps it on later calls,
 * whatever platform the environment names. That needs a process without an application object, so
 * the second test starts this same program again, filtered to the first.
 */
#include "platform/qtgui/gui_application.h"

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// Runs in a child process of its own, where no application object exists yet.
TEST(GuiApplicationTest, ChildCreatesAnOffscreenApplication)
{
    if (qEnvironmentVariableIsEmpty("MORVALE_GUI_APPLICATION_CHILD"))
        GTEST_SKIP() << "runs only as the child of the test below";
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ASSERT_TRUE(EnsureGuiApplication());
    const QCoreApplication *first = QCoreApplication::instance();
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_TRUE(EnsureGuiApplication());
    EXPECT_EQ(QCoreApplication::instance(), first);
}

TEST(GuiApplicationTest, NeedsNoDisplayWhateverTheEnvironmentAsks)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("MORVALE_GUI_APPLICATION_CHILD", "1");
    // Obeying this setting would need an X display, and the variables that lead to one are removed
    // below.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    child.setProcessEnvironment(environment);
    child.start("/proc/self/exe", {"--gtest_filter=GuiApplicationTest.ChildCreatesAnOffscreenApplication"});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // The output is read here only if the comparison fails, so it is still there for the next
    // check.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString()
                                   << child.readAllStandardError().toStdString();
    // A skipped test also exits with 0, so the exit code alone would not prove that the child test
    // ran.
    EXPECT_TRUE(child.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
}

} // namespace
