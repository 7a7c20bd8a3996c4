#include "platform/qtgui/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace {

// Joined at the latest when the process ends, so an early exit never finds
// the thread still running.
struct FontConfigurationReader {
    std::thread thread;
    ~FontConfigurationReader()
    {
        if (thread.joinable())
            thread.join();
    }
};

FontConfigurationReader reader;
bool started = false;

} // namespace

void StartReadingFontConfiguration()
{
    if (started)
        return;
    started = true;
    // Qt's own FcInit later finds the configuration in place. Without a
    // thread to spare, Qt reads it when the first text is measured.
    try {
        reader.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
    }
}

void AwaitFontConfiguration()
{
    if (reader.thread.joinable())
        reader.thread.join();
}
