#!/usr/bin/env bash
# Window benchmark: builds Release into build-bench/ and, on a private X
# display without a window manager, times the start of the windowed mode to
# its shown main window and reads its resident memory, beside a bare Qt main
# window with a menu, a toolbar and a status bar, in turns, in one run. Then
# times the plain 640x480 command-line conversion beside the bare FreeImage
# load+save, as bench/run.sh does, to show the command line did not slow down.
#   bench/window_run.sh [RUNS]     (default 15)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
runs=${1:-15}

packages=(build-essential cmake ninja-build pkg-config python3 xvfb libx11-dev
          libfreeimage-dev qt6-base-dev libarchive-dev libfontconfig-dev zlib1g-dev)
source scripts/install_missing.sh
install_missing_packages "${packages[@]}"

build=build-bench
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVALE_BENCH=ON -DMORVALE_TESTS=OFF
fi
cmake --build "$build" -j "${MORVALE_JOBS:-$(nproc)}" --target morvale window_start bare_window make_bench_targa measure_child bare_freeimage pipeline_bench

work=$(mktemp -d /tmp/morvale-window-bench-XXXXXX)
display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1

# Each start gets a fresh per-user folder: the first start of a new user.
export DISPLAY=$display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
product=()
bare=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/config" "$work/runtime"
  mkdir -p "$work/config" "$work/runtime" && chmod 700 "$work/runtime"
  product+=("$(XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime "$build/window_start" "$build/morvale")")
  bare+=("$(XDG_RUNTIME_DIR=$work/runtime "$build/window_start" "$build/bare_window")")
done

data=$build/bench-data
mkdir -p "$data" "$work/out"
[ -f "$data/640x480.tga" ] || "$build/make_bench_targa" 640 480 "$data/640x480.tga" "$data/640x480.ppm"
# The product's default JPEG flags, as the converter run uses them.
flags=$("$build/pipeline_bench" -f)
plain=()
floor=()
for ((i = 0; i < runs * 2; i++)); do
  plain+=("$("$build/measure_child" "$build/morvale" -q -i "$data/640x480.tga" -o "$work/out")")
  floor+=("$("$build/measure_child" "$build/bare_freeimage" "$data/640x480.tga" "$work/out/bare.jpg" "$flags")")
done

python3 - "$runs" <<PY
import statistics, sys
def column(rows, i):
    return statistics.median(float(r.split()[i]) for r in rows)
product = """$(printf '%s\n' "${product[@]}")""".split("\n")
bare = """$(printf '%s\n' "${bare[@]}")""".split("\n")
plain = """$(printf '%s\n' "${plain[@]}")""".split("\n")
floor = """$(printf '%s\n' "${floor[@]}")""".split("\n")
print(f"Medians of {sys.argv[1]} starts each, in turns, on Xvfb 1920x1080 without a window manager.\n")
print("| program | start to shown window (ms) | resident (MiB) | peak resident (MiB) |")
print("|---|---:|---:|---:|")
for name, rows in (("morvale main window", product), ("bare Qt main window", bare)):
    print(f"| {name} | {column(rows, 0):.1f} | {column(rows, 1) / 1024:.1f} | {column(rows, 2) / 1024:.1f} |")
print(f"\ntime ratio {column(product, 0) / column(bare, 0):.2f} (target at most 1.5), "
      f"memory ratio {column(product, 1) / column(bare, 1):.2f} (target at most 2)\n")
print("| 640x480 conversion | wall (ms) | CPU (ms) | peak (MiB) |")
print("|---|---:|---:|---:|")
for name, rows in (("bare FreeImage (floor)", floor), ("morvale -q -i -o", plain)):
    print(f"| {name} | {column(rows, 0) * 1000:.1f} | {column(rows, 1) * 1000:.1f} | {column(rows, 2) / 1024:.1f} |")
print(f"\n640x480 wall ratio {column(plain, 0) / column(floor, 0):.2f} (target at most 1.5)")
PY
