#!/bin/bash
# Pictures of the nine preferences pages for docs/, taken on a private X
# display (Xvfb with openbox) from the preferences_look helper of a build tree.
# Usage: scripts/preferences_screenshots.sh [BUILD_FOLDER] [OUTPUT_FOLDER]
set -euo pipefail
build=${1:-build}
out=${2:-docs}
helper=$build/preferences_look
[ -x "$helper" ] || { echo "no $helper: build the preferences_look target first" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"
start_private_display 150
pages=(general interface input output transform adjustment frame watermark advanced)
for i in "${!pages[@]}"; do
  "$helper" "$i" "$out/preferences-${pages[$i]}.png"
done
"$helper" 7 "$out/preferences-watermark-image.png" image
echo "pictures in $out/"
