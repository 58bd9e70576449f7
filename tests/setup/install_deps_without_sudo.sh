#!/usr/bin/env bash
# install-deps.sh run by a user who is not root, on a machine without sudo,
# with packages missing: one line saying they must be installed as root, a
# status that is not 0, and no attempt to install.
#   install_deps_without_sudo.sh SOURCE-FOLDER
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# A PATH of its own: the few tools the script needs, no sudo, a dpkg-query
# that finds nothing installed and an apt-get that only notes it was called.
mkdir "$work/bin"
for tool in bash env id grep; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!%s\nexit 1\n' "$(command -v bash)" >"$work/bin/dpkg-query"
printf '#!%s\necho called >%q\n' "$(command -v bash)" "$work/out/apt-get-called" >"$work/bin/apt-get"
chmod 755 "$work/bin/dpkg-query" "$work/bin/apt-get"
mkdir "$work/out" && chmod 777 "$work/out"
cp "$source_dir/install-deps.sh" "$work/" && chmod 755 "$work/install-deps.sh"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
status=0
(cd "$work" && "${as_user[@]}" env -i PATH="$work/bin" HOME="$work" ./install-deps.sh \
  >"$work/out/stdout" 2>"$work/out/stderr") || status=$?

fail() {
  echo "FAIL: $*" >&2
  echo "--- stdout" >&2; cat "$work/out/stdout" >&2
  echo "--- stderr" >&2; cat "$work/out/stderr" >&2
  exit 1
}
[ "$status" -ne 0 ] || fail "install-deps.sh ended with status 0"
[ ! -e "$work/out/apt-get-called" ] || fail "apt-get was run"
[ ! -s "$work/out/stdout" ] || fail "something was printed on standard output"
[ "$(wc -l <"$work/out/stderr")" -eq 1 ] || fail "not exactly one line on standard error"
grep -q "must be installed as root" "$work/out/stderr" || fail "the line does not say to install as root"
grep -q "su -c ./install-deps.sh" "$work/out/stderr" || fail "the line does not name the command"
echo "install-deps.sh without sudo: ok"
