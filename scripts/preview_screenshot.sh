#!/bin/bash
# The manual's picture of the preview window beside the main window, taken on
# a private X display (Xvfb with openbox) from a build tree's program, with
# the sample picture, a frame and a text watermark.
# Usage: scripts/preview_screenshot.sh [BUILD_FOLDER] [OUTPUT_FILE]
set -euo pipefail
build=${1:-build}
out=${2:-docs/images/preview.png}
for tool in Xvfb openbox xdotool import convert; do
  command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

display=160
while [ -e /tmp/.X11-unix/X$display ]; do display=$((display + 1)); done
scratch=$(mktemp -d)
Xvfb :$display -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $program $wm $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT
while [ ! -e /tmp/.X11-unix/X$display ]; do sleep 0.1; done
DISPLAY=:$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1

export DISPLAY=:$display XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime
mkdir -p "$XDG_CONFIG_HOME/Tovask/morvale" && mkdir -m 700 -p "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
cp samples/sunset.tga "$scratch/sunset.tga"
cat > "$XDG_CONFIG_HOME/Tovask/morvale/config.ini" <<'INI'
[General]
Save Window Position = 1
Update Range = 5
[Window]
X = 30
Y = 40
[Frame]
Do Frame = 1
Solid Left = 6
Solid Right = 6
Solid Top = 6
Solid Bottom = 6
[Watermark]
Do Watermark = 1
Text = Sunset %width%x%height%
Font = Liberation Sans
Font Size = 14
[Output]
JPG Quality = 75
[Preview]
X = 560
Y = 40
Width = 640
Height = 480
INI
"$build/morvale" "$scratch/sunset.tga" &
program=$!
sleep 3
xdotool key F6
sleep 3
import -window root "$scratch/screen.png"
convert "$scratch/screen.png" -crop 1182x512+25+36 +repage "$out"
echo "picture in $out"
