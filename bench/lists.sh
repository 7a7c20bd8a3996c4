#!/usr/bin/env bash
# Long-list benchmark: a list of 2,000,000 entries against one of 20,000,
# each once with every entry an existing Targa file (--dry-run, which checks
# each file, names its output and writes nothing) and once with every entry
# missing (a plain run: each path is named once as "no such file"). Prints
# wall time and peak resident memory of each run and what each further entry
# costs. The 2,000,000 paths are distinct: 1,000 small files seen through
# 2,000 links to their folder.
#   bench/lists.sh [RUNS] [DATA_FOLDER]
#     RUNS counted runs per case (default 3); the files and lists go to
#     build-bench/list-data unless DATA_FOLDER is given
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
runs=${1:-3}
build=build-bench
data=${2:-$build/list-data}

packages=(build-essential cmake ninja-build pkg-config libfreeimage-dev qt6-base-dev libarchive-dev zlib1g-dev)
source scripts/install_missing.sh
install_missing_packages "${packages[@]}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVALE_BENCH=ON -DMORVALE_TESTS=OFF
fi
cmake --build "$build" --target morvale make_bench_targa measure_child >/dev/null

mkdir -p "$data"
data=$(realpath "$data")
if [ ! -f "$data/missing-2000000.lst" ]; then
  mkdir -p "$data/files" "$data/views"
  "$build/make_bench_targa" 64 48 "$data/files/f0000.tga" "$data/files/picture.ppm"
  for i in $(seq -w 1 999); do cp "$data/files/f0000.tga" "$data/files/f0$i.tga"; done
  for v in $(seq -w 0 1999); do ln -sfn ../files "$data/views/v$v"; done
  # Both kinds of list, in view order, so the first 20,000 lines of the long
  # list are the short list.
  awk -v root="$data" 'BEGIN {
    for (v = 0; v < 2000; v++)
      for (f = 0; f < 1000; f++) {
        line = sprintf("views/v%04d/f%04d.tga", v, f)
        print root "/" line > (root "/existing-2000000.lst")
        print root "/missing/" line > (root "/missing-2000000.lst")
        if (v < 20) {
          print root "/" line > (root "/existing-20000.lst")
          print root "/missing/" line > (root "/missing-20000.lst")
        }
      }
  }'
fi
out=$data/out
mkdir -p "$out"

# Wall seconds and peak kilobytes, the median of the runs.
measure() {
  local walls=() peaks=() wall cpu peak code
  for _ in $(seq "$runs"); do
    read -r wall cpu peak code < <("$build/measure_child" "$@")
    walls+=("$wall")
    peaks+=("$peak")
  done
  printf '%s %s\n' "$(printf '%s\n' "${walls[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")" \
    "$(printf '%s\n' "${peaks[@]}" | sort -g | sed -n "$(((runs + 1) / 2))p")"
}

echo "| Case | Entries | List size | Wall time (s) | Peak resident (MiB) |"
echo "|---|---:|---:|---:|---:|"
for kind in existing missing; do
  options=(-q -o "$out" --filename-mask=%n%.%ext%)
  [ "$kind" = existing ] && options+=(--dry-run)
  declare -A peak_of=()
  for entries in 20000 2000000; do
    list=$data/$kind-$entries.lst
    read -r wall peak < <(measure "$build/morvale" -i "$list" "${options[@]}")
    peak_of[$entries]=$peak
    size=$(du -m --apparent-size "$list" | cut -f1)
    label=$([ "$kind" = existing ] && echo "--dry-run, existing files" || echo "plain run, missing files")
    printf '| %s | %s | %s MB | %s | %s |\n' "$label" "$entries" "$size" "$wall" "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
  done
  awk -v small="${peak_of[20000]}" -v large="${peak_of[2000000]}" -v kind="$kind" \
    'BEGIN { printf "| %s: each further entry | | | | %.0f bytes |\n", kind, (large - small) * 1024 / 1980000 }'
done
