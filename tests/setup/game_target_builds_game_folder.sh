#!/usr/bin/env bash
# The target play.sh builds makes every file the whole build puts in the game
# folder (the program, its libraries, the dictionaries and the sounds), so
# the game it starts finds them all, and none of the test or benchmark
# programs, which the first start would otherwise wait for.
#   game_target_builds_game_folder.sh NINJA BUILD-FOLDER TARGET
set -euo pipefail
ninja=$1 build=$2 target=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ninja names the files relative to the build folder; its graph of a target
# holds every file that building the target makes or reads.
"$ninja" -C "$build" -t targets all | sed -n 's|^\(game/[^:]*\):.*|\1|p' | sort -u >"$work/game-folder"
"$ninja" -C "$build" -t graph "$target" | sed -n 's|.*label="\([^"]*\)".*|\1|p' | sort -u >"$work/built"
[ -s "$work/game-folder" ] || { echo "FAIL: the build puts nothing in the game folder" >&2; exit 1; }
failures=0
unbuilt=$(comm -23 "$work/game-folder" "$work/built")
if [ -n "$unbuilt" ]; then
  echo "FAIL: $target does not build: $(paste -sd " " <<<"$unbuilt")" >&2
  failures=1
fi
extra=$(grep '^\(tests\|bench\)/' "$work/built" || true)
if [ -n "$extra" ]; then
  echo "FAIL: $target builds test or benchmark files: $(paste -sd " " <<<"$extra")" >&2
  failures=1
fi
[ "$failures" -eq 0 ] || exit 1
echo "$target builds the whole game folder ($(wc -l <"$work/game-folder") files) and no test: ok"
