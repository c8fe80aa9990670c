// Leaks outside the game that LeakSanitizer would report at exit in the sanitizer build, built into the
// binary so that a windowed run ends with its own exit code without suppressions given by hand.

#if defined(__SANITIZE_ADDRESS__)
#define LH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LH_LEAK_CHECKED 1
#endif
#endif

#ifdef LH_LEAK_CHECKED
// SDL's D-Bus connection (screensaver inhibition) keeps a read buffer that only dbus_shutdown frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// Without a list of what was suppressed at every exit.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
