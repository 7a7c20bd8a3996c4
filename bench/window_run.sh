#!/usr/bin/env bash
# Window benchmark: builds Release into build-bench/ and, on a private X
# display without a window manager, times the start of the windowed mode to
# its shown main window and reads its resident memory, beside a bare Qt main
# window with a menu, a toolbar and a status bar, in turns, in one run. Then
# times the plain 640x480 command-line conversion beside the bare FreeImage
# load+save, as bench/run.sh does, to show the command line did not slow down.
#   bench/window_run.sh [RUNS]     (default 15)
# With MORVALE_BEFORE naming a folder that holds another build's morvale, its
# libmorvale-core.so, libmorvale-gui.so (with libmorvale-draw.so where the
# build has it) and gfx/ (the tree before a change),
# that build starts in the same turns, so a change is seen against both.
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
# A display number no other server holds.
display=:$((200 + RANDOM % 300))
while [ -e "/tmp/.X11-unix/X${display#:}" ] || [ -e "/tmp/.X${display#:}-lock" ]; do
  display=:$((200 + RANDOM % 300))
done
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
# Until the display's socket is there (a loaded machine starts Xvfb slowly).
for ((i = 0; i < 100; i++)); do
  [ -S "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
sleep 0.2

# Each start gets a fresh per-user folder: the first start of a new user.
export DISPLAY=$display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
before_dir=${MORVALE_BEFORE:-}
product=()
bare=()
before=()
fresh_user() {
  rm -rf "$work/config" "$work/runtime"
  mkdir -p "$work/config" "$work/runtime" && chmod 700 "$work/runtime"
}
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((i = 0; i < runs; i++)); do
  fresh_user
  product+=("$(XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime "$build/window_start" "$build/morvale")")
  bare+=("$(XDG_RUNTIME_DIR=$work/runtime "$build/window_start" "$build/bare_window")")
  if [ -n "$before_dir" ]; then
    fresh_user
    before+=("$(XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime LD_LIBRARY_PATH=$before_dir \
                "$build/window_start" "$before_dir/morvale")")
  fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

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

python3 - "$runs" "$load_before" "$load_after" <<PY
import statistics, sys
sys.path.insert(0, "bench")
from measure import WINDOW_TIME_TARGET, WINDOW_MEMORY_TARGET
def rows(text):
    return [line.split() for line in text.split("\n") if line.strip()]
def column(rows, i):
    return statistics.median(float(r[i]) for r in rows)
product = rows("""$(printf '%s\n' "${product[@]}")""")
bare = rows("""$(printf '%s\n' "${bare[@]}")""")
before = rows("""$(printf '%s\n' "${before[@]}")""")
plain = rows("""$(printf '%s\n' "${plain[@]}")""")
floor = rows("""$(printf '%s\n' "${floor[@]}")""")
print(f"Medians of {sys.argv[1]} starts each, in turns, on Xvfb 1920x1080 without a window manager; "
      f"load average {sys.argv[2]} before, {sys.argv[3]} after.\n")
print("| program | start to shown window (ms) | resident (MiB) | peak resident (MiB) | time / bare, paired |")
print("|---|---:|---:|---:|---:|")
named = [("morvale main window", product), ("bare Qt main window", bare)]
if before:
    named.append(("morvale before the change", before))
for name, table in named:
    paired = statistics.median(float(a[0]) / float(b[0]) for a, b in zip(table, bare))
    print(f"| {name} | {column(table, 0):.1f} | {column(table, 1) / 1024:.1f} | {column(table, 2) / 1024:.1f} "
          f"| {paired:.2f} |")
time_ratio = statistics.median(float(a[0]) / float(b[0]) for a, b in zip(product, bare))
memory_ratio = column(product, 1) / column(bare, 1)
print(f"\ntime ratio {time_ratio:.2f} (target at most {WINDOW_TIME_TARGET}, "
      f"{'met' if time_ratio <= WINDOW_TIME_TARGET else 'not met'}), "
      f"memory ratio {memory_ratio:.2f} (target at most {WINDOW_MEMORY_TARGET}, "
      f"{'met' if memory_ratio <= WINDOW_MEMORY_TARGET else 'not met'})\n")
print("| 640x480 conversion | wall (ms) | CPU (ms) | peak (MiB) |")
print("|---|---:|---:|---:|")
for name, table in (("bare FreeImage (floor)", floor), ("morvale -q -i -o", plain)):
    print(f"| {name} | {column(table, 0) * 1000:.1f} | {column(table, 1) * 1000:.1f} | {column(table, 2) / 1024:.1f} |")
print(f"\n640x480 wall ratio {column(plain, 0) / column(floor, 0):.2f} (target at most 1.5)")
PY
