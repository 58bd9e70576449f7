#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test; then
# builds and runs everything again under AddressSanitizer and
# UndefinedBehaviorSanitizer, so a use after free, a leak of ours or
# undefined behaviour fails too.
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The options are in the environment, so they reach every program the tests
# start, through their scripts too, and the test discovery that the build
# runs. Leaks are reported at each program's exit, except the system
# libraries' own (tests/sanitizers/lsan.supp).
sanitizers="$PWD/tests/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:detect_odr_violation=2:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
started=$SECONDS
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNEWRIGHT_SANITIZE=ON
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
echo "sanitizer build and run: $((SECONDS - started)) s"
