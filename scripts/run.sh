#!/usr/bin/env bash
# The main job: builds the Windows distribution folder (build/win32/dist) and starts
# the scheduler under Wine: on your display if there is one, otherwise on a private
# Xvfb with a screenshot written to build/kestrune.png.
#
# These machines run 64-bit Wine only, so what runs here is the win64 build of the
# same sources; build/win32/dist is what a user copies to Windows.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

for preset in win32 win64; do
  cmake --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build --preset "$preset"
done

echo "Distribution folder build/win32/dist:"
(cd build/win32/dist && find . -mindepth 1 | sort | sed 's/^\./  /')

program=build/win64/dist/kestrune.exe
caption="Kestrune—定时关机2.0"
# The Wine harness of the tests starts the program (tests/harness).
export PYTHONPATH="$PWD/tests${PYTHONPATH:+:$PYTHONPATH}"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec python3 scripts/run_under_wine.py --display "$program"
else
  exec python3 scripts/run_under_wine.py --caption "$caption" --screenshot build/kestrune.png "$program"
fi
