#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the model-reader fuzz target with clang and runs it
# for a bounded time on a corpus seeded with the generated models. Non-zero exit
# on a crash or a build failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHW_FUZZ=ON -DHW_BENCH=OFF >/dev/null
cmake --build "$dir" -j8 --target fuzz_lmf

corpus="$dir/fuzz_corpus_lmf"
mkdir -p "$corpus"
if ! ls Assets/Models/*/*.lmf >/dev/null 2>&1; then
  cmake --build "$dir" -j8 --target content_models
fi
for f in Assets/Models/*/*.lmf; do
  cp -f "$f" "$corpus/seed_$(basename "$f")"
done
"$dir/fuzz/fuzz_lmf" "$corpus" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -artifact_prefix="$dir/" -print_final_stats=1
