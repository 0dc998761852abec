// Built into every executable of a sanitized build (the game, the tests, the fuzz targets), so that
// a run reports the same way however it is started: from ctest, by hand or as a child of a test.
// The environment's ASAN_OPTIONS and UBSAN_OPTIONS still override these.

extern "C" {

// A report fails the run with an exit code no command of ours uses, so that a test expecting exit 1
// or 2 cannot mistake one for the game's own answer.
const char* __asan_default_options() {
    return "exitcode=23:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:"
           "strict_init_order=1:strict_string_checks=1";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1:exitcode=23";
}

// Leaks inside the system's display and font libraries are theirs, held for the process's life.
const char* __lsan_default_suppressions() {
    return "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n"
           "leak:SDL_VideoInit\n";
}

} // extern "C"

// The display and sound libraries that SDL opens at run time are closed again before the leak check,
// which then cannot name them, so the suppressions above miss. Keeping every library loaded until
// the process ends lets it name them.
extern "C" int dlclose(void*) {
    return 0;
}
