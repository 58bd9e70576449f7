#!/usr/bin/env bash
# Every program given holds no code of the engine's own: it reaches the
# engine through the game library, so the process has one dictionary slot,
# made once and destroyed once.
#   engine_once.sh PROGRAM...
set -euo pipefail
source "$(dirname "$0")/../support/require_programs.bash"
require_programs nm
status=0
for program in "$@"; do
  # The dictionary slot's reader is defined where the slot is; a program
  # that defines it (as text, not an inline copy) has an engine of its own.
  symbols=$(nm -C --defined-only "$program")
  if grep -Eq '^[0-9a-f]+ T sd::current\(\)$' <<<"$symbols"; then
    echo "FAIL: $program holds a copy of the engine beside the game library's" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "each program reaches the one engine of the game library"
exit "$status"
