#!/usr/bin/env bash
# Conversion benchmark: builds Release into build-bench/, makes deterministic
# 6000x4000 and 640x480 24-bit Targa files, and times the product's command
# line (plain, and with a frame or a text watermark on the large picture)
# beside a bare FreeImage load+save, cjpeg, ImageMagick, GraphicsMagick and
# libvips on the same pixels (median wall time, CPU time and peak memory over
# several runs, with ratios to the bare FreeImage floor), then prints the
# product's figures against its targets.
#   bench/run.sh [RUNS] [OUTPUT_FOLDER]
#     RUNS counted runs per tool (default 7; five times as many at 640x480);
#     outputs go to build-bench/bench-out
#     unless OUTPUT_FOLDER is given (a tmpfs folder leaves the disk flush out)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
runs=${1:-7}
out=${2:-}

packages=(build-essential cmake ninja-build pkg-config python3
          libfreeimage-dev qt6-base-dev libarchive-dev libfontconfig-dev zlib1g-dev
          imagemagick graphicsmagick libvips-tools libjpeg-turbo-progs)
source scripts/install_missing.sh
install_missing_packages "${packages[@]}"

build=build-bench
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVALE_BENCH=ON -DMORVALE_TESTS=OFF
fi
cmake --build "$build" --target morvale make_bench_targa measure_child bare_freeimage bare_freeimage_qtcore pipeline_bench adjusted_targa

data=$build/bench-data
mkdir -p "$data"
for size in 6000x4000 640x480; do
  [ -f "$data/$size.tga" ] || "$build/make_bench_targa" "${size%x*}" "${size#*x}" "$data/$size.tga" "$data/$size.ppm"
done

exec python3 bench/measure.py --build "$build" --data "$data" --runs "$runs" ${out:+--out "$out"}
