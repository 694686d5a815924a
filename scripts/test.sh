#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a build with
# AddressSanitizer + UndefinedBehaviorSanitizer, a normal build, the
# multi-threaded tests under ThreadSanitizer and bounded fuzzing. Windowed
# tests run under Xvfb.
#
# The long game runs (the playthroughs, the level smoke runs, the kitchen's
# and the outdoor levels' played tests, the screen tests that draw whole
# levels at up to 2560 x 1440) take most of the time and leave cores idle.
# They run once, in the sanitizer build: it runs the same program and the
# same checks as the normal build and adds the memory, leak and
# undefined-behaviour checks, so the normal build would find nothing more in
# them. Their programs in that build therefore come first, the long runs
# start as soon as those are built, and everything else (the rest of that
# build, the normal build and its tests, the sanitizer build's other tests,
# the thread sanitizer and the fuzzing) runs beside them at a lower priority.
set -euo pipefail
cd "$(dirname "$0")/.."
# took STEP: how long the step since the previous one took, in wall time and
# in processor time (user + system of the commands it waited for), for
# finding where the run's time goes. The processor time is the limit on a
# busy or a small machine.
ticks=$(getconf CLK_TCK 2>/dev/null || echo 100)
# cpu_ticks [PID]: user + system time of PID's ended children, in clock ticks.
cpu_ticks() {
  local stat
  stat=$(cat "/proc/${1:-$$}/stat" 2>/dev/null) || { echo 0; return; }
  stat=${stat##*) }
  set -- $stat
  echo $((${14} + ${15}))
}
started=$SECONDS
step_started=$SECONDS
step_cpu=$(cpu_ticks)
took() {
  local cpu
  cpu=$(cpu_ticks)
  echo "== $1 (took $((SECONDS - step_started)) s, processor $(((cpu - step_cpu) / ticks)) s)"
  step_started=$SECONDS
  step_cpu=$cpu
}
bash scripts/deps.sh
took "packages"
jobs=$(nproc 2>/dev/null || echo 4)

# Mesa's software renderer under a virtual X server. Its rasterizer starts a
# thread per core in every test by default; with a test per core running,
# four each cost less processor time (a tenth less in the short tests), and
# the tests still running at the end when cores are free (the largest screen
# tests, the playthroughs) stay quick enough: alone at one thread a game run
# takes three times the wall time it takes at fifteen, at four a third more.
export LIBGL_ALWAYS_SOFTWARE=1
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}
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
HW_BUILD_TARGET="content hw_contentcheck" bash scripts/build.sh build
build/hw_contentcheck .
took "content check"

# What each later run sees. A leak of our own fails the sanitizer run;
# scripts/lsan.supp names the system libraries whose leaks are not ours. The
# GL driver is kept loaded for the whole process: once unloaded, its
# allocations have no module name left to match. It comes before the
# sanitizer runtime in the library list, hence verify_asan_link_order=0. The
# thread sanitizer and fuzz runs keep the options they had before leak
# detection was on. The builds see the same: a content tool built under a
# sanitizer may run there (the fuzz build makes Assets/ when it is missing).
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
gl_driver=$(find /usr/lib -name swrast_dri.so -print -quit 2>/dev/null || true)
# run_asan_ctest DIR [ctest options...]
run_asan_ctest() {
  (export "${asan_env[@]}"; HW_TEST_PRELOAD=$gl_driver run_ctest "$@")
}
# Labels are matched as regular expressions: anchored, so "kitchen" is not
# "scripts_kitchen".
long_areas=(playthrough levelsmoke kitchen world screens)
long_runs="^($(IFS='|'; echo "${long_areas[*]}"))\$"

# The sanitizer trees use the content the normal tree made (above): they
# compile no content tool of their own.
content_from=-DHW_CONTENT_FROM=$PWD/build
asan_build=(env "${asan_env[@]}" bash scripts/build.sh build-asan -DHW_SANITIZE=ON -DHW_BENCH=OFF "$content_from")
echo "== address and undefined-behaviour sanitizer build of the long game runs"
# Their programs first, so that they start while the rest of that build goes on.
HW_BUILD_TARGET="${long_areas[*]/#/tests_}" "${asan_build[@]}"
took "sanitizer build of the long game runs"

# ctest reads the test list of every program in its folder when it starts,
# and a program the rest of the build is making meanwhile has none to give;
# and while that build configures, cmake leaves each program's list file
# including itself until it generates. The long runs get a folder of their
# own with a copy of only their programs' list files.
long_dir=build-asan/long-runs
rm -rf "$long_dir"
mkdir -p "$long_dir"
for area in "${long_areas[@]}"; do
  list="build-asan/tests/tests_${area}[1]_include.cmake"
  if [ ! -f "$list" ]; then
    echo "the long game runs' test list $list is not where the build puts it"
    exit 1
  fi
  cp "$list" "$long_dir/tests_${area}_include.cmake"
  echo "include(\"$PWD/$long_dir/tests_${area}_include.cmake\")" >>"$long_dir/CTestTestfile.cmake"
done

# The long runs, in the background at the normal priority; their output goes
# to build-logs/long-runs.log and is shown when they are done.
logs=build-logs
rm -rf "$logs"
mkdir -p "$logs"
long_started=$SECONDS
set -m
(
  status=0
  # This subshell's own id: inside $(...) BASHPID names the substitution's.
  me=$BASHPID
  run_asan_ctest "$long_dir" -L "$long_runs" >"$logs/long-runs.log" 2>&1 || status=$?
  echo "the long game runs took $((SECONDS - long_started)) s, processor $(($(cpu_ticks "$me") / ticks)) s" >>"$logs/long-runs.log"
  echo "$status" >"$logs/long-runs.status"
) &
long=$!
set +m
trap 'kill -- -"$long" 2>/dev/null || true' EXIT
# Everything after this line runs at a lower priority than the long runs.
renice -n 10 -p $$ >/dev/null

echo "== the rest of the sanitizer build"
"${asan_build[@]}"
took "the rest of the sanitizer build"

echo "== normal build"
bash scripts/build.sh build
took "normal build"

echo "== normal tests (but the long game runs)"
run_ctest build -LE "$long_runs"
took "normal tests"

echo "== address and undefined-behaviour sanitizers, with leak detection (but the long game runs)"
run_asan_ctest build-asan -LE "$long_runs"
took "sanitizer tests"

echo "== thread sanitizer (multi-threaded tests)"
env "${tsan_env[@]}" HW_BUILD_TARGET=mt_tests bash scripts/build.sh build-tsan -DHW_TSAN=ON -DHW_BENCH=OFF "$content_from"
(export "${tsan_env[@]}"; run_ctest build-tsan -L '_mt$')
took "thread sanitizer build and tests"

if [ -f scripts/fuzz.sh ]; then
  echo "== fuzzing (bounded)"
  env "${tsan_env[@]}" bash scripts/fuzz.sh --build
  (export "${tsan_env[@]}"; bash scripts/fuzz.sh)
  took "fuzz build and fuzzing"
fi

echo "== the long game runs (sanitizer build), started $((SECONDS - long_started)) s ago"
wait "$long" || true
trap - EXIT
cat "$logs/long-runs.log"
if [ "$(cat "$logs/long-runs.status" 2>/dev/null || echo 1)" != 0 ]; then
  echo "the long game runs failed (above)"
  exit 1
fi
took "waiting for the long game runs (their processor time included)"
echo "all test runs passed (took $((SECONDS - started)) s, processor $(($(cpu_ticks) / ticks)) s)"
