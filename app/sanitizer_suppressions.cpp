// Leak-checker suppressions for sanitizer builds. Fontconfig and Qt's font and
// platform plugins keep process-wide caches alive until exit; those are not
// leaks of ours. The functions are looked up by the sanitizer runtime and are
// unused in a plain build.

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libqoffscreen\n";
}

// Keeps the report of used suppressions off standard error, which tests compare.
extern "C" const char *__lsan_default_options()
{
    return "print_suppressions=0";
}
