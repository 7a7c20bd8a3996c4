#include "platform/qtgui/font_configuration.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// What the reading thread does once fontconfig is read: wait for the word,
// then list the fonts into Qt's font database, or end without it.
enum class NextStep { Wait, ListFonts, End };

struct FontConfigurationReader {
    std::thread thread;
    std::mutex guard;
    std::mutex joining;  // a font may be loaded on more than one thread
    std::condition_variable changed;
    NextStep next = NextStep::Wait;

    void tell(NextStep step)
    {
        {
            const std::lock_guard lock(guard);
            if (next == NextStep::Wait)
                next = step;
        }
        changed.notify_all();
    }
    void finish()
    {
        tell(NextStep::End);
        const std::lock_guard lock(joining);
        if (thread.joinable())
            thread.join();
    }
    // Joined at the latest when the process ends, so an early exit never
    // finds the thread still running.
    ~FontConfigurationReader() { finish(); }
};

FontConfigurationReader reader;
bool started = false;

void ReadFontConfiguration()
{
    // Qt's own FcInit later finds the configuration in place.
    FcInit();
    std::unique_lock lock(reader.guard);
    reader.changed.wait(lock, [] { return reader.next != NextStep::Wait; });
    const bool listFonts = reader.next == NextStep::ListFonts;
    lock.unlock();
    // Qt's font database may be filled from any thread once the application
    // object exists; the window's first text then finds it filled.
    if (listFonts)
        QFontDatabase::families();
}

} // namespace

void StartReadingFontConfiguration()
{
    if (started)
        return;
    started = true;
    // Without a thread to spare, Qt reads it all when the first text is measured.
    try {
        reader.thread = std::thread(ReadFontConfiguration);
    } catch (const std::system_error &) {
    }
}

void FontDatabaseMayBeFilled()
{
    // The process may end without a window ever waiting for the thread (a
    // start cut short, a test). Qt's font database is made here, before the
    // join is registered, so at exit the thread is joined before that
    // database is destroyed under it.
    QFontDatabase::applicationFontFamilies(-1);
    static const bool joinedAtExit = std::atexit(AwaitFontConfiguration) == 0;
    (void)joinedAtExit;
    reader.tell(NextStep::ListFonts);
}

void AwaitFontConfiguration()
{
    reader.finish();
}
