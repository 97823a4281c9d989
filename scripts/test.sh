#!/usr/bin/env bash
# Runs every test from a fresh clone: installs what is missing, builds the
# win64, win32, native and fuzz presets (the Windows ones first, since the native
# tests run and check their programs), then runs the fuzz smoke runs and the
# native suite (unit, binary checks, end-to-end under Wine: e2e.* runs the win64
# build, e2e32.* the shipped win32 build under CPU emulation). The release files are
# made first (scripts/release.sh), since the release.* tests and e2e32.release_zip check
# them. The last line is ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in win64 win32 native fuzz; do
  echo "== build: $preset"
  cmake --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build --preset "$preset"
done

echo "== release files (build/release)"
scripts/release.sh --no-deps

echo "== fuzz smoke runs"
ctest --preset fuzz
echo "== unit, binary and end-to-end tests (screenshots: build/native/artifacts/e2e)"
ctest --preset native
