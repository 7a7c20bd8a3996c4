// Leak-checker suppressions for sanitizer builds. Fontconfig, FreeType and
// Qt's offscreen platform plugin keep process-wide caches alive until exit;
// those are not leaks of ours. Without a session bus (and without dbus-launch)
// libdbus keeps the error buffer of its failed autolaunch for the life of the
// process when Qt's accessibility bridge asks for the bus. Nothing in Qt itself is suppressed, so a leak
// of ours under the event loop is still reported. The functions are looked up by the sanitizer runtime and are
// unused in a plain build.

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libqoffscreen\n"
           "leak:libdbus-1.so\n";
}

// FreeImage asks for absurd allocations on some damaged files and copes with
// the null it gets in a plain build; a sanitizer build behaves the same way
// instead of aborting.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}

// Keeps the report of used suppressions off standard error, which tests compare.
extern "C" const char *__lsan_default_options()
{
    return "print_suppressions=0";
}

// ThreadSanitizer sees only what was compiled with it: FreeImage, Qt, HarfBuzz,
// fontconfig and FreeType are not, so their own locking is invisible to it
// and what it reports from inside them is not ours. Races in our code are
// still reported, also when their stacks pass through those libraries.
extern "C" const char *__tsan_default_suppressions()
{
    return "called_from_lib:libfreeimage.so\n"
           "called_from_lib:libfontconfig.so\n"
           "called_from_lib:libfreetype.so\n"
           "called_from_lib:libharfbuzz.so\n"
           "race_top:libfreeimage.so\n"
           "race_top:libQt6Core.so\n"
           "race_top:libQt6Gui.so\n"
           "race_top:libfontconfig.so\n"
           "race_top:libfreetype.so\n"
           "race_top:libharfbuzz.so\n"
           "deadlock:libfontconfig.so\n";
}
