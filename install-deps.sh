#!/usr/bin/env bash
# Installs what Runewright needs to build, run and be tested on Debian 12:
# as root directly, otherwise through sudo. Whether a user may install is
# sudo's to say, at a terminal after the password; a user sudo refuses, or
# one it would ask for a password without a terminal to ask at, is told in
# one line who can install the packages, and nothing is installed.
set -euo pipefail
packages=(
  build-essential binutils cmake ninja-build pkg-config
  zlib1g-dev nlohmann-json3-dev libdawgdic-dev
  libwxgtk3.2-dev libgtk-3-dev
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  libsdl2-mixer-dev libzip-dev zipcmp zipmerge ziptool libcurl4-openssl-dev
  wamerican-large wbritish-large sox libsox-fmt-all vorbis-tools
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # What the tests of the real windows run: a private X server and window
  # manager, keys, window properties, the session and accessibility buses,
  # the screen reader's view from Python, and system-call tracing.
  xvfb xauth openbox xdotool x11-utils
  dbus dbus-x11 at-spi2-core python3 python3-gi python3-pyatspi gir1.2-atspi-2.0 gir1.2-gtk-3.0
  strace
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
lacking="${#missing[@]} packages are"
[ ${#missing[@]} -ne 1 ] || lacking="1 package is"

script="$(cd -P "$(dirname "${BASH_SOURCE[0]}")" && pwd)/install-deps.sh"
refuse() {  # refuse [WHY]
  echo "install-deps.sh: $lacking missing and must be installed by root or a sudo user:" \
    "su -c $(printf %q "$(printf %q "$script")") or sudo $(printf %q "$script")${1:+; $1}" >&2
  exit 1
}
# sudo reads a password only from the controlling terminal, which a command
# started by `su -c` lacks even with a terminal on its standard input.
has_terminal() { { : </dev/tty; } 2>/dev/null; }

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || refuse
  as_root=(sudo)
  # `sudo -n` says a password is required to those it lets in by any rule
  # and to those it will refuse alike: only the password tells them apart.
  if ! answer=$(LC_ALL=C sudo -n true 2>&1); then
    [[ $answer == *"password is required"* ]] || refuse
    has_terminal || refuse "sudo needs a terminal to ask for your password"
    echo "install-deps.sh: $lacking missing; sudo asks for your password to install them" >&2
    sudo true || refuse
  fi
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
