#!/usr/bin/env bash
# Installs what is missing, builds and starts the game from the folder that
# holds Config/, Data/ and Assets/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build -DHW_BENCH=OFF
exec ./build/hearthwick "$@"
