#!/bin/bash
# The manual's picture of the preview window beside the main window, taken on
# a private X display (Xvfb with openbox) from a build tree's program, with
# the sample picture, a frame and a text watermark.
# Usage: scripts/preview_screenshot.sh [BUILD_FOLDER] [OUTPUT_FILE]
set -euo pipefail
build=${1:-build}
out=${2:-docs/images/preview.png}
for tool in xdotool import convert; do
  command -v $tool >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
start_private_display 160

mkdir -p "$XDG_CONFIG_HOME/Tovask/morvale"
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
private_display_pids+=($!)
sleep 3
xdotool key F6
sleep 3
import -window root "$scratch/screen.png"
convert "$scratch/screen.png" -crop 1182x512+25+36 +repage "$out"
echo "picture in $out"
