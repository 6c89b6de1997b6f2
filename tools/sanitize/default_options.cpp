// Default options of the sanitizers for every program of a sanitizer build, so that the tests, the
// game they start and the tools behave alike however they are started. ASAN_OPTIONS,
// UBSAN_OPTIONS and LSAN_OPTIONS still override them.
extern "C" {

const char* __asan_default_options() {
    return "detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

const char* __lsan_default_suppressions() {
    return "";
}

}
