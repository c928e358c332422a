// The leak checker's options before LSAN_OPTIONS: the project's list of
// leaks kept inside Qt and the system libraries (fontconfig's caches,
// Qt's collator), so that a plain run of a fuzz target reports only the
// project's own leaks, as the sanitizer build's tests do.

extern "C" const char *__lsan_default_options()
{
    return "suppressions=" TESSARY_SANITIZE_SUPPRESSIONS ":print_suppressions=0";
}
