#!/usr/bin/env bash
# Whom install-deps.sh installs the missing packages as, and what it says
# when it cannot: root runs apt-get itself; a user whom sudo lets in without
# a password installs through sudo quietly; any other user with sudo, at a
# terminal, is told first that sudo asks for the password, and then sudo
# decides, whatever the user's groups: apt-get through sudo once it lets the
# user in, else one line naming who can install the packages and the command,
# status 1 and no apt-get. Without a terminal that one line comes at once,
# saying that sudo needs one for the password.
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
# The case's sudo file says what sudo does with a user who needs a password:
# lets them in (and without it for a while after), or refuses them after the
# password with its own message, as a real sudo does on standard error.
stub sudo '
read -r rule message <"$case/sudo"
if [ "$rule" = nopasswd ] || [ -e "$case/authenticated" ]; then
  [ "$1" != -n ] || shift
elif [ "$1" = -n ]; then
  [ "$rule" = says-no ] || message="a password is required"
  echo "sudo: $message" >&2
  exit 1
else
  echo "password prompt" >>"$case/calls"
  if [ "$rule" = refuses ]; then
    echo "$message" >&2
    exit 1
  fi
  : >"$case/authenticated"
fi
BY_SUDO=1 "$@"'
cp "$source_dir/install-deps.sh" "$work/"
installer="$work/install-deps.sh"

# The sudo column is what sudo does with the user: nopasswd lets them in
# without a password, password after it; refuses:MESSAGE says MESSAGE after
# the password, and says-no:MESSAGE answers MESSAGE to `sudo -n` already;
# "-" is a machine without sudo. Expected: root (apt-get run directly), sudo
# (apt-get through sudo, quietly), prompt (a line saying why, the password
# prompt, then apt-get through sudo), refused (the one line alone),
# refused-after-prompt (the line saying why, the password prompt, then the one
# line) or no-terminal (the one line, saying that sudo needs a terminal).
cases=(
  # name                             uid   groups      sudo                                          terminal  expected
  "root                              0     root        -                                             no        root"
  "user-without-sudo                 1000  users       -                                             yes       refused"
  "user-nopasswd                     1000  users       nopasswd                                      no        sudo"
  "sudo-group-user-at-a-terminal     1000  users,sudo  password                                      yes       prompt"
  "wheel-user-at-a-terminal          1000  wheel       password                                      yes       prompt"
  "user-rule-user-at-a-terminal      1000  users       password                                      yes       prompt"
  "refused-user-at-a-terminal        1000  users       refuses:u-is-not-in-the-sudoers-file.         yes       refused-after-prompt"
  "user-refused-on-this-host         1000  users,sudo  refuses:Sorry,-user-u-may-not-run-sudo-on-h.  yes       refused-after-prompt"
  "wrong-password-three-times        1000  users       refuses:sudo:-3-incorrect-password-attempts   yes       refused-after-prompt"
  "sudo-group-user-without-terminal  1000  users,sudo  password                                      no        no-terminal"
  "user-rule-user-without-terminal   1000  users       password                                      no        no-terminal"
  "refused-user-without-terminal     1000  users       refuses:u-is-not-in-the-sudoers-file.         no        no-terminal"
  "sudo-says-no-at-once              1000  users,sudo  says-no:Sorry,-user-u-may-not-run-sudo-on-h.  yes       refused"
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
  local expected=$1 status=$2 calls said by want ours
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
    refused | refused-after-prompt | no-terminal)
      [ "$status" -eq 1 ] || fail "ended with status $status, not 1" || return
      want=""; [ "$expected" != refused-after-prompt ] || want="password prompt"
      [ "$calls" = "$want" ] || fail "the calls are not: ${want:-none}" || return
      # Between the script's own lines, sudo may have said why it refused.
      ours=$(grep '^install-deps.sh:' <<<"$said" || true)
      if [ "$expected" = refused-after-prompt ]; then
        [[ $(head -n 1 <<<"$said") == *"sudo asks for your password"* ]] ||
          fail "the first line does not say why sudo asks for a password" || return
        ours=$(tail -n +2 <<<"$ours")
        [ "$(tail -n 1 <<<"$said")" = "$ours" ] || fail "the last line is not the script's" || return
      else
        [ "$said" = "$ours" ] || fail "something else was printed on standard error" || return
      fi
      [ "$(wc -l <<<"$ours")" -eq 1 ] || fail "not exactly one line naming who can install" || return
      [[ $ours == *"must be installed by root or a sudo user"* ]] || fail "the line does not say who can install" || return
      [[ $ours == *"su -c $installer or sudo $installer"* ]] || fail "the line does not name the commands" || return
      if [ "$expected" = no-terminal ]; then
        [[ $ours == *"sudo needs a terminal to ask for your password"* ]] || fail "the line does not say sudo needs a terminal"
      else
        [[ $ours != *terminal* ]] || fail "the line speaks of a terminal"
      fi
      ;;
  esac
}

for row in "${cases[@]}"; do
  read -r name uid groups sudo terminal expected <<<"$row"
  rm -f "$work/case/"* "$bin/sudo.off"
  echo "$uid" >"$work/case/uid"
  echo "${groups//,/ }" >"$work/case/groups"
  echo "${sudo%%:*} $(tr - ' ' <<<"${sudo#*:}")" >"$work/case/sudo"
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
