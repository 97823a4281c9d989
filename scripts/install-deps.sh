#!/usr/bin/env bash
# Installs everything the builds and tests need on a fresh Debian machine.
# Safe to run again: packages already present are skipped by apt, and a complete
# 32-bit emulation root is kept.
set -euo pipefail

packages=(
  # native build
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  clang libclang-rt-dev
  # corvane's headless renderer: Mesa's surfaceless EGL with desktop OpenGL and GLU
  libegl-dev libgl-dev libopengl-dev libglu1-mesa-dev libegl-mesa0 libgl1-mesa-dri
  # Windows builds (32-bit shipped, 64-bit for running under Wine here)
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  # the savers' native X11 programs: Xlib, the MIT-SHM extension, GLX
  libx11-dev libxext-dev
  # end-to-end runs
  wine64 fonts-wine xvfb xauth x11-utils imagemagick fonts-wqy-microhei python3
  # several monitors for Wine: Xephyr nested in the Xvfb, its screens joined by Xinerama
  xserver-xephyr
  # corvane under Wine: Xvfb's GLX and Wine's opengl32 draw through Mesa's software renderer
  libglx-mesa0
  # the sources of the Chinese locale, which the e2e harness compiles for Wine when missing
  locales
  # kestrune's button pictures are drawn at build time from the CJK font
  python3-pil
  # releases (scripts/release.sh): the Debian package's dependencies found by dpkg-shlibdeps,
  # and its checks
  dpkg-dev lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
else
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  echo "install-deps: done"
fi

# The 32-bit Wine under CPU emulation that runs the shipped 32-bit programs in the e2e
# tests: unpacked into a folder of its own, not installed (see the script).
"$(dirname "$0")/install-win32-emulation.sh"
