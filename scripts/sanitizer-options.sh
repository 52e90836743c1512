# Sourced by the scripts that run the sanitizer build (tests, fuzzing): the
# options of AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
# Freed memory waits 64 MB of later frees before it is used again (a use
# after free within that is reported; the default 256 MB made every test
# process fault in fresh pages for most of its allocations), and a block's
# allocation and release keep 15 frames of their stacks (30 by default: the
# unwinding of every allocation was a tenth of some suites' time).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:quarantine_size_mb=64:malloc_context_size=15"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp"
