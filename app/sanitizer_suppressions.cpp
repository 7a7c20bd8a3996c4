// Leak-checker suppressions for sanitizer builds. Fontconfig, FreeType and
// Qt's offscreen platform plugin keep process-wide caches alive until exit;
// those are not leaks of ours. Nothing in Qt itself is suppressed, so a leak
// of ours under the event loop is still reported. The functions are looked up by the sanitizer runtime and are
// unused in a plain build.

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libqoffscreen\n";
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
