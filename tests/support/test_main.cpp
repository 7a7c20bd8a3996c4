// Test entry: every suite runs on Qt's offscreen platform, with the per-user
// configuration and runtime folders pointed at a private temporary folder, so
// no test ever touches the real ~/.config or needs a display.
#include "gui/module_entry.h"
#ifdef MORVALE_WINDOW_TESTS
#include "gui/windowed_mode.h"
#include "platform/qtgui/font_configuration.h"
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    char folder[] = "/tmp/morvale-test-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string base(folder);
    const std::string config = base + "/config";
    const std::string runtime = base + "/runtime";
    mkdir(config.c_str(), 0700);
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    RegisterGuiModule(GuiModuleEntries());
#ifdef MORVALE_WINDOW_TESTS
    // The windows need a QApplication, made before any test draws.
    if (!StartWindowedApplication())
        return 2;
    // As the program's windows do before their first text: the font thread
    // is done with Qt's font database before a test touches it.
    AwaitFontConfiguration();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    const std::string cleanup = "rm -rf '" + base + "'";
    if (std::system(cleanup.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", folder);
    return result;
}
