// AddressSanitizer defaults for this executable, which hosts a JVM: the JVM
// owns SIGSEGV, and its lifelong allocations are not leaks.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}
