#!/usr/bin/env bash
# Makes the release files under build/release/ from a fresh clone, with CMake's own packaging
# (the package presets in CMakePresets.json):
#   kestrune-<version>-win32.zip          the shipped 32-bit Windows programs: one folder
#                                         holding the distribution folder build/win32/dist
#   kestrune-savers_<version>_amd64.deb   the Linux savers (install component x11_savers)
#   SHA256SUMS                            of the two
# The version is the one in the top CMakeLists.txt.
#
#   scripts/release.sh [--no-deps]
#
# Installs what is missing first (scripts/install-deps.sh) unless --no-deps is given, as
# scripts/test.sh does, which has installed it already.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--no-deps" ]; then
  scripts/install-deps.sh
fi
# libarchive writes the zip's file names as UTF-8, with the zip's UTF-8 flag, only when the
# locale's character set is UTF-8; in the C locale it cannot store "屏幕保护" at all.
export LC_ALL=C.UTF-8

echo "== build: win32"
cmake --preset win32 --log-level=WARNING >/dev/null
cmake --build --preset win32
echo "== build: the Linux savers (bench preset)"
cmake --preset bench --log-level=WARNING >/dev/null
cmake --build --preset bench --target x11_savers

packages="$PWD/build/packages"  # cpack takes a relative folder as under the build folder
release=build/release
rm -rf "$packages" "$release"
mkdir -p "$release"
echo "== packages"
cpack --preset windows-zip -B "$packages"
cpack --preset linux-savers-deb -B "$packages"
cp "$packages"/kestrune-*-win32.zip "$packages"/kestrune-savers_*_amd64.deb "$release"/
(cd "$release" && sha256sum -- *.zip *.deb > SHA256SUMS)
echo "release: $(cd "$release" && ls | tr '\n' ' ')in $release"
