// Linked into every program of a sanitizer build (`make sanitize`, `make fuzz`) and into no other.
//
// Mesa's software GL driver keeps a few small allocations (240 to 496 bytes) for the life of the
// process, reachable only from its own globals. EGL unloads the driver when the display ends, and
// the leak check that runs after main then finds them unreachable, in an "<unknown module>". So
// the driver, and only the driver, stays loaded until the process ends: its allocations stay
// reachable as in any run, and every other library, and the game, are checked as they are.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" {

int dlclose(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name &&
        std::strstr(map->l_name, "/dri/") && std::strstr(map->l_name, "_dri.so"))
        return 0;
    using Dlclose = int (*)(void*);
    static const Dlclose real = reinterpret_cast<Dlclose>(dlsym(RTLD_NEXT, "dlclose"));
    return real(handle);
}

// ASAN_OPTIONS and UBSAN_OPTIONS still override these. The driver's thread-local blocks are not
// tracked (intercept_tls_get_addr=0): the leak check misreads them once the driver stays loaded
// and crashes; the game's own thread-locals are static TLS, which is scanned all the same.
const char* __asan_default_options() {
    return "detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:"
           "intercept_tls_get_addr=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// D-Bus (SDL's screen-saver and input-method helper in a window) keeps its connection buffers
// until the process ends and is never shut down: that library's allocations only.
const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

}
