#!/usr/bin/env bash
# Preview benchmark: builds Release into build-bench/, makes deterministic
# 1920x1080 and 6000x4000 24-bit Targa files and times the preview window
# from a change to the repaint of its result (frame and text watermark set;
# the large picture also plain), with the peak memory the window added
# against the input's bitmap.
#   bench/preview_run.sh [CHANGES]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
changes=${1:-15}

build=build-bench
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVALE_BENCH=ON -DMORVALE_TESTS=OFF
fi
cmake --build "$build" --target morvale make_bench_targa preview_bench

data=$build/bench-data
mkdir -p "$data"
for size in 1920x1080 6000x4000; do
  [ -f "$data/$size.tga" ] || "$build/make_bench_targa" "${size%x*}" "${size#*x}" "$data/$size.tga" "$data/$size.ppm"
done

# The program's module lies beside the executable; the bench links its pieces.
# median_ms: change to the first repaint that shows it (the draft when the
# fitted view draws one); output_ms: change to the output's repaint; 1:1_ms:
# the switch to Actual Size until its paint, stall_ms the longest the
# window's thread was held meanwhile; under_way_ms: a change made while the
# one before renders, to its first repaint; resize_ms: the longest a step of
# a window resized by hand in the fitted view held the window's thread.
printf '%-24s %8s %10s %10s %10s %10s %14s %8s %9s %13s %10s\n' picture first_ms median_ms max_ms output_ms \
  peak_added x_bitmap 1:1_ms stall_ms under_way_ms resize_ms
targets=()
run() {
  local label=$1; shift
  read -r w h n first median worst added bitmap exact actual stall underway resize \
    < <(XDG_CONFIG_HOME=$(mktemp -d) "$build/preview_bench" "$@")
  printf '%-24s %8s %10s %10s %10s %10s %14s %8s %9s %13s %10s\n' "$label ${w}x${h}" "$first" "$median" "$worst" \
    "$exact" "$((added / 1048576)) MiB" "$(python3 -c "print(f'{$added / $bitmap:.2f}')")" "$actual" "$stall" \
    "$underway" "$resize"
  targets+=("$label $w $median")
}
run "frame+text" "$data/1920x1080.tga" "$changes"
run "frame+text" "$data/6000x4000.tga" "$changes"
run "plain" "$data/6000x4000.tga" "$changes" plain

# Against the targets of bench/measure.py (frame and text watermark only).
for row in "${targets[@]}"; do
  read -r label w median <<<"$row"
  [ "$label" = "frame+text" ] || continue
  python3 - "$w" "$median" <<'PY'
import sys
sys.path.insert(0, "bench")
from measure import PREVIEW_LARGE_TARGET_MS, PREVIEW_SMALL_TARGET_MS
width, median = int(sys.argv[1]), float(sys.argv[2])
target = PREVIEW_LARGE_TARGET_MS if width >= 6000 else PREVIEW_SMALL_TARGET_MS
print(f"{width} wide, frame and text: change to repaint {median} ms median "
      f"(target at most {target} ms, {'met' if median <= target else 'not met'})")
PY
done
