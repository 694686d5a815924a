#!/usr/bin/env bash
# shutdown_time.sh [ENTITIES] [BUILD_DIR] [COMPONENT]: measures how long the game
# takes from SIGTERM to its exit with a start level of ENTITIES (default 100000)
# entities, each with a Transform and COMPONENT ("model": a model renderer, the
# default; "transform": nothing more). It runs in a copy of the game folder
# under Xvfb with the software renderer and prints the load and shutdown times.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-100000}
build=${2:-build}
kind=${3:-model}
game="$PWD/$build/hearthwick"
[ -x "$game" ] || { echo "no game binary at $game" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r Config Data Assets "$work/"
sed -i 's/StartLevel="[^"]*"/StartLevel="Stress"/' "$work/Config/Config.xml"
printf '<?xml version="1.0"?>\n<Level>\n\t<Main />\n</Level>\n' >"$work/Data/Levels/Stress.xml"
awk -v n="$count" -v kind="$kind" 'BEGIN {
  print "<?xml version=\"1.0\"?>\n<Scene Name=\"Main\">"
  print "<Entity EntityID=\"1\" Name=\"Camera\"><ComponentList><Transform><trans_ x=\"0\" y=\"20\" z=\"60\"/></Transform>"
  print "<Camera><cam_name cam_name=\"FPS\"/><fieldOfView fieldOfView=\"60\"/></Camera></ComponentList></Entity>"
  for (i = 0; i < n; ++i) {
    printf "<Entity EntityID=\"%d\" Name=\"S%d\"><ComponentList><Transform><trans_ x=\"%d\" y=\"0\" z=\"%d\"/></Transform>", i + 2, i, i % 300 - 150, int(i / 300) - 150
    if (kind == "model") printf "<ModelRenderer><m_modelName m_modelName=\"Carrot.lmf\"/></ModelRenderer>"
    print "</ComponentList></Entity>"
  }
  print "</Scene>"
}' >"$work/Data/Scenes/Stress_Main.xml"

cd "$work"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy HEARTHWICK_NO_MESSAGEBOX=1
start=$(date +%s.%N)
xvfb-run -a -s "-screen 0 1920x1080x24" "$game" >"$work/out.log" 2>&1 &
runner=$!
pid=""
for _ in $(seq 1 100); do
  pid=$(pgrep -n -f "^$game" || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
[ -n "$pid" ] || { echo "the game did not start" >&2; cat "$work/out.log" >&2; exit 1; }
# Long enough to load the level and run frames (SETTLE seconds, default 60);
# with WHERE=1 the main thread's stack shows what it was doing.
sleep "${SETTLE:-60}"
if [ "${WHERE:-0}" = 1 ]; then
  gdb -batch -p "$pid" -ex "thread 1" -ex "bt 12" 2>/dev/null | grep -E "^#" | sed 's/^/  /' | cut -c1-160
fi
loaded=$(date +%s.%N)
kill -TERM "$pid"
term=$(date +%s.%N)
# With PERF=FILE the shutdown is profiled into FILE.
if [ -n "${PERF:-}" ]; then perf record -g -p "$pid" -o "$PERF" >/dev/null 2>&1 & fi
while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
done_at=$(date +%s.%N)
wait "$runner" || true
echo "entities=$count kind=$kind started_to_sigterm=$(echo "$loaded - $start" | bc)s sigterm_to_exit=$(echo "$done_at - $term" | bc)s"
