#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it from its folder.
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build/game
exec ./runewright
