#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a normal build, then a
# build with AddressSanitizer + UndefinedBehaviorSanitizer, then the
# multi-threaded tests under ThreadSanitizer, then bounded fuzzing. Windowed
# tests run under Xvfb. The sanitizer and fuzz builds run in the background,
# at a lower priority, while the tests before them run: the long tests leave
# most cores idle.
set -euo pipefail
cd "$(dirname "$0")/.."
# took STEP: how long the step since the previous one took, for finding where
# the run's time goes.
started=$SECONDS
step_started=$SECONDS
took() {
  echo "== $1 (took $((SECONDS - step_started)) s)"
  step_started=$SECONDS
}
bash scripts/deps.sh
took "packages"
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
took "layering"

echo "== content check (the names the code and the data ask for exist)"
# Only the generated assets and the check are built first, so a broken
# contract shows before the long build.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target content hw_contentcheck
build/hw_contentcheck .
took "content check"

# What each later run sees. A leak of our own fails the sanitizer run;
# scripts/lsan.supp names the system libraries whose leaks are not ours. The
# GL driver is kept loaded for the whole process: once unloaded, its
# allocations have no module name left to match. It comes before the
# sanitizer runtime in the library list, hence verify_asan_link_order=0. The
# thread sanitizer and fuzz runs keep the options they had before leak
# detection was on. The builds run the content tools, so they see the same.
asan_env=(
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
  LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
)
tsan_env=(
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
)
asan_build=(bash scripts/build.sh build-asan -DHW_SANITIZE=ON -DHW_BENCH=OFF)
tsan_build=(bash scripts/build.sh build-tsan -DHW_TSAN=ON -DHW_BENCH=OFF)

# The background builds, one after another; each leaves its exit status in
# build-logs/NAME.status and its output in build-logs/NAME.log. Every build
# tree generates Assets/ in the source tree again with its own tools: the
# sanitizer trees do that first, while the normal build runs and before any
# test reads Assets/; their full builds then find it up to date and write
# nothing there. Those start once the normal build is done, as two large
# builds at once need more memory than a small machine has.
logs=build-logs
rm -rf "$logs"
mkdir -p "$logs"
built() {
  local name=$1
  shift
  local status=0
  "$@" >"$logs/$name.log" 2>&1 || status=$?
  echo "$status" >"$logs/$name.status"
  return "$status"
}
background_builds() {
  built asan-content env "${asan_env[@]}" HW_BUILD_TARGET=content "${asan_build[@]}" || return
  built tsan-content env "${tsan_env[@]}" HW_BUILD_TARGET=content "${tsan_build[@]}" || return
  while [ ! -f "$logs/normal.status" ]; do
    sleep 2
  done
  built asan env "${asan_env[@]}" "${asan_build[@]}" || return
  built tsan env "${tsan_env[@]}" HW_BUILD_TARGET=mt_tests "${tsan_build[@]}" || return
  if [ -f scripts/fuzz.sh ]; then
    built fuzz env "${tsan_env[@]}" bash scripts/fuzz.sh --build
  fi
}
background_started=$SECONDS
# Its own process group (job control on while it starts), so that a failing
# run stops the whole build with it.
set -m
(
  renice -n 10 -p "$BASHPID" >/dev/null
  background_builds
) &
background=$!
set +m
trap 'kill -- -"$background" 2>/dev/null || true' EXIT
# await NAME: waits for that background build; fails the run if it failed.
await() {
  local name=$1
  while [ ! -f "$logs/$name.status" ]; do
    if ! kill -0 "$background" 2>/dev/null && [ ! -f "$logs/$name.status" ]; then
      echo "the $name build did not run (see $logs/)"
      exit 1
    fi
    sleep 2
  done
  if [ "$(cat "$logs/$name.status")" != 0 ]; then
    echo "the $name build failed:"
    tail -n 60 "$logs/$name.log"
    exit 1
  fi
  echo "== $name build done, $((SECONDS - background_started)) s after the background builds started"
}

echo "== normal build"
bash scripts/build.sh build
echo 0 >"$logs/normal.status"
took "normal build"
await asan-content
await tsan-content
took "waiting for the sanitizer builds' content"

echo "== normal tests"
run_ctest build
took "normal tests"

echo "== address and undefined-behaviour sanitizers, with leak detection"
await asan
took "waiting for the sanitizer build"
gl_driver=$(find /usr/lib -name swrast_dri.so -print -quit 2>/dev/null || true)
(export "${asan_env[@]}"; HW_TEST_PRELOAD=$gl_driver run_ctest build-asan)
took "sanitizer tests"

echo "== thread sanitizer (multi-threaded tests)"
export "${tsan_env[@]}"
await tsan
took "waiting for the thread sanitizer build"
run_ctest build-tsan -L '_mt$'
took "thread sanitizer tests"

if [ -f scripts/fuzz.sh ]; then
  echo "== fuzzing (bounded)"
  await fuzz
  took "waiting for the fuzz build"
  bash scripts/fuzz.sh
  took "fuzzing"
fi
wait "$background"
trap - EXIT
echo "all test runs passed (took $((SECONDS - started)) s)"
