#!/bin/bash
# Pictures of the nine preferences pages for docs/, taken on a private X
# display (Xvfb with openbox) from the preferences_look helper of a build tree.
# Usage: scripts/preferences_screenshots.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
set -euo pipefail
build=${1:-build}
out=${2:-docs}
helper=$build/preferences_look
[ -x "$helper" ] || { echo "no $helper: build the preferences_look target first" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v openbox >/dev/null || { echo "needs Xvfb and openbox" >&2; exit 1; }

display=150
while [ -e /tmp/.X11-unix/X$display ]; do display=$((display + 1)); done
scratch=$(mktemp -d)
Xvfb :$display -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
while [ ! -e /tmp/.X11-unix/X$display ]; do sleep 0.1; done
DISPLAY=:$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1

export DISPLAY=:$display XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
pages=(general interface input output transform adjustment frame watermark advanced)
for i in "${!pages[@]}"; do
  "$helper" "$i" "$out/preferences-${pages[$i]}.png"
done
"$helper" 7 "$out/preferences-watermark-image.png" image
echo "pictures in $out/"
