# Sourced by the test scripts (not itself a test).
# require_programs PROGRAM...: fails the test, naming each program that is
# not installed, before a missing one can make some later step fail for a
# reason that hides it.
require_programs() {
  local program missing=()
  for program in "$@"; do
    command -v "$program" >/dev/null 2>&1 || missing+=("$program")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local names=${missing[0]} are="is" it="it" last=$((${#missing[@]} - 1)) i
  if [ $last -gt 0 ]; then
    for ((i = 1; i < last; i++)); do names+=", ${missing[i]}"; done
    names+=" and ${missing[last]}" are="are" it="them"
  fi
  echo "FAIL: this test needs $names, which $are not installed (./install-deps.sh installs $it)" >&2
  exit 1
}
