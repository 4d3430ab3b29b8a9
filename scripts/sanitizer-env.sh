# Sourced by the scripts that run the sanitizers' build (scripts/test.sh --sanitize,
# scripts/monkey.sh on such a build): the options it runs under.
#
# The sanitizers' hook on __tls_get_addr records dynamic TLS ranges that are none with this
# glibc (such as 0x1393-0x1800002495), and the leak check at exit then crashes in its own tracer
# ("Tracer caught signal 11") reading them. Without the hook it scans no dynamic TLS, which can
# only report more leaks, not hide one.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:check_initialization_order=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The leak check at exit stops every thread; stopping the software rasteriser's worker threads
# now and then crashes the checker itself, so the sanitizer run rasterises on the calling thread.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"
export UBSAN_OPTIONS="suppressions=$root/tests/ubsan.supp:print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
