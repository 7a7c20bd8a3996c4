#!/usr/bin/env python3
"""Many files in one run: 48 Targa files of 1920 x 1080, converted by the
product in one command line, by a loop of the bare FreeImage load+save (one
process per file, as a shell loop runs it), by as many bare FreeImage
processes side by side as there are processors (one per file, xargs -P: the
parallel floor) and by ImageMagick's mogrify (one process for all files),
each pinned with taskset to the first 1, 2, 4, 8 and all processors. Prints
the wall time, CPU time and peak memory (median over the runs) and the
product's speed-up over each comparison per processor count, then the
figures against the targets (bench/measure.py). With --before FOLDER the
build in FOLDER (its morvale and libraries: the tree before a change) runs
in the same turns; --parallel-only leaves out the floor loop and mogrify.
Beside them runs the compute floor: the JPEG library alone, encoding the
pixels of one of the files 48 times on as many threads as processors in one
process, from memory (no process starts, no reading, no files): what no
converter writing these bytes with that library can beat on this machine."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

FILES = 48
QUALITY = 95  # the product's defaults: quality 95, 4:4:4
FLOOR = "bare FreeImage loop (floor)"
PARALLEL_FLOOR = "bare FreeImage side by side (parallel floor)"
PRODUCT = "morvale -q -i *.tga -o"
MOGRIFY = "mogrify"
BEFORE = "morvale before the change"
LIBRARY_FLOOR = "the JPEG library alone, threads of one process (compute floor)"

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import BATCH_PARALLEL_FLOOR_TARGET  # noqa: E402


def run_once(launcher, command):
    wall, cpu, peak, code = subprocess.check_output([launcher] + command).split()
    if int(code) != 0:
        sys.exit(f"failed ({code}): {' '.join(command[:6])} ...")
    return float(wall), float(cpu), int(peak) / 1024.0


def commands(build, inputs, out, flags, processors, before=None, parallel_only=False):
    floor_loop = " ; ".join(
        f"{build}/bare_freeimage {path} {out}/floor/{os.path.basename(path)[:-4]}.jpg {flags} || exit 1"
        for path in inputs)
    # One process per file, as many at a time as there are processors; xargs
    # fails when any of them does.
    names = " ".join(os.path.basename(path)[:-4] for path in inputs)
    folder = os.path.dirname(inputs[0])
    side_by_side = (f"printf '%s\\n' {names} | xargs -P {processors} -I@ "
                    f"{build}/bare_freeimage {folder}/@.tga {out}/parallel/@.jpg {flags}")
    mogrify = shutil.which("mogrify-im6.q16") or "mogrify"
    named = [
        (FLOOR, ["sh", "-c", floor_loop], f"{out}/floor"),
        (PARALLEL_FLOOR, ["sh", "-c", side_by_side], f"{out}/parallel"),
        (PRODUCT, [f"{build}/morvale", "-q", "-i", *inputs, "-o", f"{out}/morvale"], f"{out}/morvale"),
        (MOGRIFY, [mogrify, "-path", f"{out}/mogrify", "-format", "jpg", "-quality", str(QUALITY),
                   "-sampling-factor", "1x1", *inputs], f"{out}/mogrify"),
    ]
    named.append((LIBRARY_FLOOR, [f"{build}/library_floor", inputs[0], str(len(inputs)), str(processors)],
                  f"{out}/library"))
    if before:
        named.append((BEFORE, ["env", f"LD_LIBRARY_PATH={before}", f"{before}/morvale", "-q", "-i", *inputs,
                               "-o", f"{out}/before"], f"{out}/before"))
    if parallel_only:
        named = [row for row in named if row[0] not in (FLOOR, MOGRIFY)]
    return named


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--before", help="folder of another build's morvale and libraries")
    parser.add_argument("--parallel-only", action="store_true")
    args = parser.parse_args()
    launcher = f"{args.build}/measure_child"
    flags = int(subprocess.check_output([f"{args.build}/pipeline_bench", "-f"]).strip())
    inputs = [f"{args.data}/batch/{i:02d}.tga" for i in range(FILES)]
    allowed = sorted(os.sched_getaffinity(0))
    counts = [n for n in (1, 2, 4, 8) if n < len(allowed)] + [len(allowed)]
    named = {n: commands(args.build, inputs, args.out, flags, n, args.before, args.parallel_only) for n in counts}
    for _, _, folder in named[counts[-1]]:
        os.makedirs(folder, exist_ok=True)

    medians = {}
    load_before = os.getloadavg()[0]
    for run in range(args.runs + 1):  # the first round warms the caches, uncounted
        for n in counts:
            cpus = ",".join(str(c) for c in allowed[:n])
            for name, command, folder in named[n]:
                # Every run writes new files into an empty folder; what the
                # previous runs wrote goes to disk first, untimed.
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                subprocess.run(["sync"], check=True)
                sample = run_once(launcher, ["taskset", "-c", cpus] + command)
                if run > 0:
                    medians.setdefault((name, n), []).append(sample)
    for key, samples in medians.items():
        medians[key] = tuple(statistics.median(s[i] for s in samples) for i in range(3))

    print(f"{FILES} files of 1920 x 1080 into {args.out}, median of {args.runs} runs; load average before: "
          f"{load_before:.1f}, after: {os.getloadavg()[0]:.1f}\n")
    print("| processors | tool | wall ms | CPU ms | peak MB | morvale × faster |")
    print("|---:|---|---:|---:|---:|---:|")
    for n in counts:
        product = medians[(PRODUCT, n)][0]
        for name, _, _ in named[n]:
            wall, cpu, peak = medians[(name, n)]
            speedup = "" if name == PRODUCT else f"{wall / product:.2f}"
            print(f"| {n} | {name} | {wall * 1000:.1f} | {cpu * 1000:.0f} | {peak:.0f} | {speedup} |")
    print()
    full = len(allowed)
    two = 2 if 2 in counts else full
    print("| target | measured | wanted |\n|---|---:|---:|")
    if not args.parallel_only:
        rows = [
            (f"{full} processors: × the floor loop", medians[(FLOOR, full)][0] / medians[(PRODUCT, full)][0], 8.0),
            (f"{full} processors: × mogrify", medians[(MOGRIFY, full)][0] / medians[(PRODUCT, full)][0], 10.0),
            (f"{two} processors: × the floor loop", medians[(FLOOR, two)][0] / medians[(PRODUCT, two)][0], 1.2),
        ]
        for title, value, wanted in rows:
            print(f"| {title} | {value:.2f} | ≥ {wanted} |")
    for name in (PRODUCT, BEFORE) if args.before else (PRODUCT,):
        parallel = medians[(name, full)][0] / medians[(PARALLEL_FLOOR, full)][0]
        print(f"| {full} processors, {name}: wall / the parallel floor | {parallel:.2f} | "
              f"≤ {BATCH_PARALLEL_FLOOR_TARGET} on ext4 |")
    compute = medians[(LIBRARY_FLOOR, full)][0]
    print(f"| {full} processors: the compute floor / the parallel floor | "
          f"{compute / medians[(PARALLEL_FLOOR, full)][0]:.2f} | – |")
    print(f"| {full} processors, {PRODUCT}: wall / the compute floor | {medians[(PRODUCT, full)][0] / compute:.2f} | – |")
    peak = max(medians[(PRODUCT, n)][2] for n in counts)
    print(f"| peak memory of the product | {peak:.0f} MB | < 1536 MB |")
    print("\nScaling of the product (wall time against one processor):\n")
    print("| processors | wall ms | speed-up |\n|---:|---:|---:|")
    for n in counts:
        print(f"| {n} | {medians[(PRODUCT, n)][0] * 1000:.1f} | {medians[(PRODUCT, 1)][0] / medians[(PRODUCT, n)][0]:.2f} |")
    print("\n(The target: the same speed-up with the outputs on ext4 as on tmpfs; run once with each.)")


if __name__ == "__main__":
    main()
