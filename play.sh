#!/usr/bin/env bash
# Installs what the game needs, builds the game alone (its tests and
# benchmarks are built by run-tests.sh) and starts it from its folder.
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target runewright_game
cd build/game
exec ./runewright
