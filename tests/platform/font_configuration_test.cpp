#include "platform/qtgui/font_configuration.h"

#include "platform/qtgui/gui_application.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Runs in a child process: the thread is told to fill Qt's font database and
// the process ends at once, with no window ever waiting for it.
TEST(FontConfigurationTest, ChildEndsWhileTheThreadFillsTheFontDatabase)
{
    if (qEnvironmentVariableIsEmpty("MORVALE_FONT_THREAD_CHILD"))
        GTEST_SKIP() << "runs only as the child of the test below";
    StartReadingFontConfiguration();
    ASSERT_TRUE(EnsureGuiApplication());
    FontDatabaseMayBeFilled();
    std::this_thread::sleep_for(
        std::chrono::microseconds(qEnvironmentVariableIntValue("MORVALE_FONT_THREAD_CHILD")));
}

TEST(FontConfigurationTest, AProcessEndingBeforeAnyWindowWaitsEndsCleanly)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The end races the thread: it crashed when the font database was
    // destroyed while the thread filled it. The children end after 0 to 8
    // ms, so some end while the thread is at work.
    for (int run = 0; run < 30; ++run) {
        environment.insert("MORVALE_FONT_THREAD_CHILD", QString::number(1 + 250 * run));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start("/proc/self/exe",
                    {"--gtest_filter=FontConfigurationTest.ChildEndsWhileTheThreadFillsTheFontDatabase"});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << "run " << run;
        ASSERT_EQ(child.exitCode(), 0) << "run " << run << ": "
                                       << child.readAllStandardError().toStdString();
    }
}

} // namespace
