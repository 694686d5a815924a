#!/usr/bin/env bash
# fuzz.sh [SECONDS | --build]: builds the file-loader fuzz targets with clang
# (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each for
# SECONDS (default 12), all at once, on corpora seeded from the repository's
# own files; with --build it only builds them. Non-zero exit on a build
# failure or when a target finds a fault; the input that shows it is kept as
# build-fuzz/<target>-crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-12}
build_only=false
if [ "$seconds" = --build ]; then
  build_only=true
fi
dir=build-fuzz
root="$PWD/$dir"
jobs=$(nproc 2>/dev/null || echo 4)
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHW_FUZZ=ON -DHW_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$dir" -j"$jobs" --target fuzz_targets
if ! ls Assets/Models/*/*.lmf Assets/Audio/*.wav >/dev/null 2>&1; then
  cmake --build "$dir" -j"$jobs" --target content
fi
echo "fuzz targets built (took $SECONDS s)"
if $build_only; then
  exit 0
fi

# seed TARGET FILES...: copies the files into the target's corpus.
seed() {
  local corpus="$dir/fuzz_corpus_$1"
  shift
  mkdir -p "$corpus"
  local f
  for f in "$@"; do
    [ -f "$f" ] && cp -f "$f" "$corpus/seed_$(echo "$f" | tr '/' '_')"
  done
  return 0
}
shopt -s nullglob
seed lmf Assets/Models/*/*.lmf
seed dds Assets/*/*.dds Assets/*/*/*.dds
seed sprites Assets/SpriteSheets/*.xml Assets/LoadingScreen/Loading.xml
seed scene Data/Scenes/*.xml tests/level/data/Data/Scenes/*.xml
seed archetype Data/Archetypes/*.xml tests/level/data/Data/Archetypes/*.xml
seed tags Data/EntityTags/Tags.xml tests/level/data/Data/EntityTags/Tags.xml
seed config Config/Config.xml
seed keybindings Config/KeyBindings.xml fuzz/seeds/KeyBindings_*.xml
seed sound Assets/Audio/*.wav Assets/Audio/*.ogg
seed savegame fuzz/seeds/GameLocalData.xml
seed food Data/Food/FoodSystemDatabase.xml
seed shop Data/Shop/ShopSystemDatabase.xml
seed dialogue Data/Dialogue/DialogueSystemDatabase.xml
# The customer target's input: graph, patrol paths and preferences, split at 0x1E.
mkdir -p "$dir/fuzz_corpus_customers"
{ cat Data/AI/CustomerGraph.xml; printf '\036'; cat Data/AI/PatrolPaths.xml; printf '\036'; cat Data/AI/AIPreferences.xml; } \
  >"$dir/fuzz_corpus_customers/seed_shipped"

# run TARGET: one bounded run; its output goes to build-fuzz/<target>.log.
run() {
  local name=$1 extra=()
  case $name in
    lmf|dds|sound) ;;
    *) extra=(-dict="$PWD/fuzz/xml.dict") ;;
  esac
  # A sound whose declared sizes are refused never reaches a decoder: a large
  # allocation there is a fault, not a big file.
  [ "$name" = sound ] && extra+=(-malloc_limit_mb=256)
  # Absolute paths: the targets work in a temporary folder of their own.
  if SDL_AUDIODRIVER=dummy "$root/fuzz/fuzz_$name" "$root/fuzz_corpus_$name" "${extra[@]}" \
      -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=20 \
      -artifact_prefix="$root/$name-" -print_final_stats=1 >"$dir/$name.log" 2>&1; then
    echo "fuzz_$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$dir/$name.log" | grep -o '[0-9]*$') inputs, no fault"
  else
    echo "fuzz_$name: FAULT (see $dir/$name.log)"
    tail -n 40 "$dir/$name.log"
    return 1
  fi
}

targets=(lmf dds sprites scene archetype tags config keybindings sound savegame customers food shop dialogue)
pids=()
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
done
status=0
for p in "${pids[@]}"; do
  wait "$p" || status=1
done
exit $status
