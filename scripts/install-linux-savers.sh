#!/usr/bin/env bash
# Builds corvane, pyrelle and rain as native X screen saver hacks and installs them where
# Debian's screen saver daemon looks for its hacks, under PREFIX (default /usr):
#   PREFIX/libexec/xscreensaver/         the three programs
#   PREFIX/share/xscreensaver/config/    their settings descriptions (XML)
#   PREFIX/share/man/man6/               their manual pages
#   PREFIX/share/applications/screensavers/   desktop entries
#
#   scripts/install-linux-savers.sh [PREFIX]
#   scripts/install-linux-savers.sh --package
#
# Installs the build packages that are missing (with sudo when not root), builds the
# optimised preset, and uses sudo for the installation when PREFIX is not writable.
# With --package it makes the Debian package kestrune-savers of the same files instead (as
# scripts/release.sh does) and installs that under /usr with apt, which also installs the
# libraries it depends on; apt then knows the files and removes them with the package.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=prefix
prefix="${1:-/usr}"
if [ "${1:-}" = "--package" ]; then
  mode=package
  prefix=/usr
fi

packages=(
  build-essential cmake ninja-build pkg-config python3
  libx11-dev libxext-dev libgl-dev libopengl-dev libegl-dev libglu1-mesa-dev libpng-dev
  libglx-mesa0 libgl1-mesa-dri
  # the build always makes the benchmark and test programs' libraries available
  googletest libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "$mode" = package ]; then
  packages+=(dpkg-dev)  # dpkg-shlibdeps finds the package's dependencies
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-linux-savers: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake --preset bench --log-level=WARNING >/dev/null
cmake --build --preset bench --target x11_savers

if [ "$mode" = package ]; then
  rm -f build/bench/packages/kestrune-savers_*.deb
  cpack --preset linux-savers-deb -B "$PWD/build/bench/packages"
  deb=$(ls build/bench/packages/kestrune-savers_*.deb)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get install -y -qq "./$deb"
  echo "install-linux-savers: installed $(basename "$deb"); try /usr/libexec/xscreensaver/rain"
  exit 0
fi

install=(cmake --install build/bench --component x11_savers --prefix "$prefix" --strip)
existing="$prefix"
while [ ! -e "$existing" ]; do existing="$(dirname "$existing")"; done
if [ -w "$existing" ] && { [ ! -e "$prefix/libexec" ] || [ -w "$prefix/libexec" ]; }; then
  "${install[@]}"
else
  "${sudo_cmd[@]}" "${install[@]}"
fi
echo "install-linux-savers: installed under $prefix; try $prefix/libexec/xscreensaver/rain"
