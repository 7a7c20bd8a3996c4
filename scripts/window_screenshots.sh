#!/bin/bash
# Pictures of the main window, the About window and the converter search for
# docs/ and the manual,
# taken on a private X display (Xvfb with openbox) from a build tree's program,
# each window with the frame the window manager draws.
# Usage: scripts/window_screenshots.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
set -euo pipefail
build=${1:-build}
out=${2:-docs}
for tool in xdotool import; do
  command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
start_private_display 170

mkdir -p "$XDG_CONFIG_HOME/Tovask/morvale"
cat > "$XDG_CONFIG_HOME/Tovask/morvale/config.ini" <<'INI'
[General]
Update Range = 5
INI

# The frame of the top window titled $1, as the window manager drew it.
shoot() {
  local id
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1) && [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "no window named $1" >&2; exit 1; }
  sleep 1
  local frame
  frame=$(xwininfo -id "$id" -children 2>/dev/null | awk '/Parent window id/ {print $4}')
  import -window "${frame:-$id}" "$2"
}

"$build/morvale" >/dev/null 2>&1 &
private_display_pids+=($!)
shoot "Tovask TGA to JPG 2.7" "$out/main-window.png"
cp "$out/main-window.png" "$out/images/main-window.png"
xdotool key --clearmodifiers alt+h
sleep 0.5
xdotool key a
shoot "About..." "$out/images/about.png"
xdotool key Escape
sleep 0.5
xdotool key --clearmodifiers alt+c
sleep 0.5
xdotool key f
shoot "Find a File Converter" "$out/images/converter-search.png"
echo "pictures in $out/"
