#!/usr/bin/env bash
# Regenerates the README's pictures (docs/pictures/*.png) from the programs themselves: the
# Windows programs' end-to-end screenshots under Wine, and the Linux savers' full-screen
# screenshots on Xvfb. Builds what those tests need, runs them, and stores each picture small
# (scaled, 8-bit palette).
#
#   scripts/make_docs_pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
for preset in win64 native; do
  cmake --preset "$preset" --log-level=WARNING >/dev/null
done
cmake --build --preset win64
cmake --build --preset native --target x11_probe corvane_x11 pyrelle_x11 rain_x11

ctest --preset native -R '^(e2e\.(kestrune_start|kestrune_add_task|kestrune_warning|pyrelle_saver|rain_scene|corvane_saver)|x11\.(pyrelle|rain|corvane))$'

art=build/native/artifacts
out=docs/pictures
mkdir -p "$out"
# picture SOURCE NAME LONGEST_SIDE COLOURS; the e2e harness numbers its screenshots (NN-name.png)
picture() {
  local source
  source=$(ls "$art"/$1 | tail -1)
  convert "$source" -resize "${3}x${3}>" -strip -dither None -colors "$4" "PNG8:$out/$2"
  echo "$out/$2: $(stat -c %s "$out/$2") bytes"
}
picture e2e/kestrune_start/*-main.png           kestrune-main.png      480 64
picture e2e/kestrune_add_task/*-add-dialog.png  kestrune-add-task.png  480 64
picture e2e/kestrune_warning/*-warning.png      kestrune-warning.png   480 64
picture e2e/pyrelle_saver/*-saver-fireworks.png pyrelle-windows.png    400 128
picture e2e/rain_scene/*-whole-scene.png        rain-windows.png       400 128
picture e2e/corvane_saver/*-saver-flock.png     corvane-windows.png    400 128
picture x11/pyrelle/root.png                  pyrelle-linux.png      400 128
picture x11/rain/root_stars_landed.png        rain-linux.png         400 128
picture x11/corvane/root.png                  corvane-linux.png      400 128
echo "total: $(du -cb "$out"/*.png | tail -1 | cut -f1) bytes"
