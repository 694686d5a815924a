#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build, then a
# build with AddressSanitizer + UndefinedBehaviorSanitizer, then the
# multi-threaded tests under ThreadSanitizer. Windowed tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 4)

# Mesa's software renderer under a virtual X server.
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Nobody clicks message boxes under Xvfb: their text goes to standard error.
export HEARTHWICK_NO_MESSAGEBOX=1
run_ctest() {
  xvfb-run -a -s "-screen 0 1920x1080x24" env ${HW_TEST_PRELOAD:+LD_PRELOAD=$HW_TEST_PRELOAD} ctest --test-dir "$1" --output-on-failure --no-tests=error -j"$jobs" "${@:2}"
}

echo "== layering (includes between modules follow the layers)"
cmake -P cmake/CheckLayers.cmake

echo "== content check (the names the code and the data ask for exist)"
# Only the generated assets and the check are built first, so a broken
# contract shows before the long build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target content hw_contentcheck
build/hw_contentcheck .

echo "== normal build"
bash scripts/build.sh build
run_ctest build

echo "== address and undefined-behaviour sanitizers, with leak detection"
# A leak of our own fails the run; scripts/lsan.supp names the system
# libraries whose leaks are not ours. The GL driver is kept loaded for the
# whole process: once unloaded, its allocations have no module name left to
# match. It comes before the sanitizer runtime in the library list, hence
# verify_asan_link_order=0.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
bash scripts/build.sh build-asan -DHW_SANITIZE=ON -DHW_BENCH=OFF
gl_driver=$(find /usr/lib -name swrast_dri.so -print -quit 2>/dev/null || true)
HW_TEST_PRELOAD=$gl_driver run_ctest build-asan
# The later runs keep the options they had before leak detection was on.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
unset LSAN_OPTIONS

echo "== thread sanitizer (multi-threaded tests)"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
HW_BUILD_TARGET=mt_tests bash scripts/build.sh build-tsan -DHW_TSAN=ON -DHW_BENCH=OFF
run_ctest build-tsan -L '_mt$'

if [ -f scripts/fuzz.sh ]; then
  echo "== fuzzing (bounded)"
  bash scripts/fuzz.sh
fi
echo "all test runs passed"
