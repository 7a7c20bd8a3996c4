#!/usr/bin/env bash
# Many-files benchmark: 48 Targa files of 1920x1080 converted by the product in
# one run, by a loop of the bare FreeImage load+save and by ImageMagick's
# mogrify, each on the first 1, 2, 4, 8 and all processors (taskset).
#   bench/batch.sh [RUNS] [OUTPUT_FOLDER] [--before FOLDER] [--parallel-only]
#     RUNS counted runs per tool and processor count (default 3); outputs go
#     to build-bench/batch-out unless OUTPUT_FOLDER is given (a folder on
#     /dev/shm times them on tmpfs); the options go to bench/batch.py
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
runs=${1:-3}
build=build-bench
out=${2:-$build/batch-out}

packages=(build-essential cmake ninja-build pkg-config python3 util-linux
          libfreeimage-dev qt6-base-dev libarchive-dev libfontconfig-dev zlib1g-dev imagemagick)
source scripts/install_missing.sh
install_missing_packages "${packages[@]}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVALE_BENCH=ON -DMORVALE_TESTS=OFF
fi
cmake --build "$build" --target morvale make_bench_targa measure_child bare_freeimage bare_freeimage_qtcore pipeline_bench library_floor

data=$build/bench-data
mkdir -p "$data/batch"
if [ ! -f "$data/batch/47.tga" ]; then
  "$build/make_bench_targa" 1920 1080 "$data/batch/00.tga" "$data/batch/1920x1080.ppm"
  for i in $(seq -w 1 47); do cp "$data/batch/00.tga" "$data/batch/$i.tga"; done
fi
# Absolute paths: a relative output folder lies below the program's folder.
out=$(realpath -m "$out")
data=$(realpath "$data")
rm -rf "$out"
exec python3 bench/batch.py --build "$build" --data "$data" --out "$out" --runs "$runs" "${@:3}"
