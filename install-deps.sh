#!/usr/bin/env bash
# Installs what Runewright needs to build, run and be tested on Debian 12.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev nlohmann-json3-dev libdawgdic-dev
  libwxgtk3.2-dev libgtk-3-dev
  libspeechd-dev speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  libsdl2-mixer-dev libzip-dev zipcmp zipmerge ziptool libcurl4-openssl-dev
  wamerican-large wbritish-large sox libsox-fmt-all vorbis-tools
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool xauth dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0 strace
  openbox gir1.2-gtk-3.0
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "install-deps.sh: the packages must be installed as root: run it as root, for example su -c ./install-deps.sh" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
