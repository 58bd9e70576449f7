#!/usr/bin/env bash
# Whom install-deps.sh installs the missing packages as, and what it says
# when it cannot: root runs apt-get itself; a user whom sudo lets in without
# a password, or a sudo user at a terminal (told first why sudo asks),
# installs through sudo; anyone else gets one line naming who can install
# them and the command, a status that is not 0, no password prompt and no
# apt-get.
#   install_deps_privileges.sh SOURCE-FOLDER
set -euo pipefail
source "$(dirname "$0")/../support/require_programs.bash"
require_programs setsid script
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A PATH of its own: the few tools the script needs, a dpkg-query that finds
# nothing installed, an apt-get that notes how it was called, an id that
# answers for the user of the case and a sudo that acts as the case's sudo.
# The stubs read the case from files in $work/case.
bin="$work/bin"
mkdir "$bin" "$work/case"
for tool in bash env grep dirname; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
stub() {  # stub NAME BODY
  printf '#!%s\ncase=%q\n%s\n' "$(command -v bash)" "$work/case" "$2" >"$bin/$1"
  chmod 755 "$bin/$1"
}
stub dpkg-query 'exit 1'
stub apt-get 'echo "apt-get $1${BY_SUDO:+ by sudo}" >>"$case/calls"'
stub id 'if [ "$1" = -u ]; then echo "$(<"$case/uid")"; else echo "$(<"$case/groups")"; fi'
# Once given the password, sudo lets the user in without it for a while.
stub sudo '
if [ "$(<"$case/sudo")" = nopasswd ] || [ -e "$case/authenticated" ]; then
  [ "$1" != -n ] || shift
elif [ "$1" = -n ]; then
  echo "sudo: $(<"$case/sudo")" >&2
  exit 1
else
  echo "password prompt" >>"$case/calls"
  : >"$case/authenticated"
fi
BY_SUDO=1 "$@"'
cp "$source_dir/install-deps.sh" "$work/"
installer="$work/install-deps.sh"

# The sudo column is what `sudo -n true` answers (nopasswd: it lets the user
# in); "-" is a machine without sudo. Expected: root (apt-get run directly),
# sudo (apt-get through sudo, quietly), prompt (a line saying why, the
# password prompt, then apt-get through sudo) or refused.
cases=(
  # name                          uid   groups        sudo                                   terminal  expected
  "root                           0     root          -                                      no        root"
  "user-without-sudo              1000  users         -                                      yes       refused"
  "sudo-user-nopasswd             1000  users         nopasswd                               no        sudo"
  "sudo-user-at-a-terminal        1000  users,sudo    a-password-is-required                 yes       prompt"
  "sudo-user-without-a-terminal   1000  users,sudo    a-password-is-required                 no        refused"
  "wheel-user-at-a-terminal       1000  wheel         a-password-is-required                 yes       prompt"
  "user-sudo-does-not-know        1000  users         a-password-is-required                 yes       refused"
  "user-sudo-names-as-not-allowed 1000  users,sudo    Sorry,-user-u-may-not-run-sudo-on-h.   yes       refused"
)

failures=0
fail() {
  echo "FAIL $name: $*" >&2
  for f in stdout stderr calls; do echo "--- $f" >&2; cat "$work/case/$f" >&2; done
  failures=$((failures + 1))
  return 1
}

# check EXPECTED STATUS: what the case's run did, against what it should do.
check() {
  local expected=$1 status=$2 calls said by want
  calls=$(<"$work/case/calls")
  said=$(<"$work/case/stderr")
  [ ! -s "$work/case/stdout" ] || fail "something was printed on standard output" || return
  case $expected in
    root | sudo | prompt)
      [ "$status" -eq 0 ] || fail "ended with status $status" || return
      by=""; [ "$expected" = root ] || by=" by sudo"
      want="apt-get update$by"$'\n'"apt-get install$by"
      [ "$expected" != prompt ] || want="password prompt"$'\n'"$want"
      [ "$calls" = "$want" ] || fail "the calls are not: $want" || return
      if [ "$expected" = prompt ]; then
        [ "$(wc -l <<<"$said")" -eq 1 ] && [[ $said == *"sudo asks for your password"* ]] ||
          fail "not one line saying why sudo asks for a password"
      else
        [ -z "$said" ] || fail "something was printed on standard error"
      fi
      ;;
    refused)
      [ "$status" -ne 0 ] || fail "ended with status 0" || return
      [ -z "$calls" ] || fail "sudo or apt-get was run" || return
      [ "$(wc -l <<<"$said")" -eq 1 ] || fail "not exactly one line on standard error" || return
      [[ $said == *"must be installed by root or a sudo user"* ]] || fail "the line does not say who can install" || return
      [[ $said == *"su -c $installer or sudo $installer"* ]] || fail "the line does not name the commands"
      ;;
  esac
}

for row in "${cases[@]}"; do
  read -r name uid groups sudo terminal expected <<<"$row"
  rm -f "$work/case/"* "$bin/sudo.off"
  echo "$uid" >"$work/case/uid"
  echo "${groups//,/ }" >"$work/case/groups"
  echo "${sudo//-/ }" >"$work/case/sudo"
  [ "$sudo" != - ] || mv "$bin/sudo" "$bin/sudo.off"
  : >"$work/case/calls"
  run="cd $(printf %q "$work") && env -i PATH=$(printf %q "$bin") HOME=$(printf %q "$work") ./install-deps.sh \
    >$(printf %q "$work/case/stdout") 2>$(printf %q "$work/case/stderr")"
  status=0
  if [ "$terminal" = yes ]; then
    setsid -w script -qec "$run" /dev/null </dev/null >/dev/null || status=$?
  else
    setsid -w bash -c "$run" </dev/null || status=$?
  fi
  [ ! -e "$bin/sudo.off" ] || mv "$bin/sudo.off" "$bin/sudo"

  check "$expected" "$status" || true
done
[ "$failures" -eq 0 ] || exit 1
echo "install-deps.sh as root, sudo users and other users: ok"
