#!/usr/bin/env python3
"""Times each converter as a whole process: wall time, CPU time (user + sys)
and peak resident memory from the kernel's accounting of the finished child
(through the small measure_child launcher, so the peak is the command's own).
Tools run in turn, round after round, so a drifting machine hits all alike.
Prints a Markdown table per picture size with ratios to the bare FreeImage run."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

QUALITY = 95  # the product's default JPEG settings: quality 95, 4:4:4


def tools(build, data, out, size, flags):
    tga, ppm = f"{data}/{size}.tga", f"{data}/{size}.ppm"
    magick = shutil.which("convert-im6.q16") or "/usr/bin/convert"
    return [
        ("bare FreeImage (floor)", [f"{build}/bare_freeimage", tga, f"{out}/bare.jpg", str(flags)]),
        ("morvale pipeline", [f"{build}/pipeline_bench", tga, f"{out}/"]),
        # The command line resolves a relative output folder against the program's.
        ("morvale -q -i ... -o ...", [f"{build}/morvale", "-q", "-i", os.path.abspath(tga),
                                      "-o", os.path.abspath(out)]),
        ("cjpeg (PPM in)", ["cjpeg", "-quality", str(QUALITY), "-sample", "1x1",
                            "-outfile", f"{out}/cjpeg.jpg", ppm]),
        ("ImageMagick", [magick, tga, "-quality", str(QUALITY), "-sampling-factor", "1x1",
                         f"{out}/im.jpg"]),
        ("GraphicsMagick", ["gm", "convert", tga, "-quality", str(QUALITY),
                            "-sampling-factor", "1x1", f"{out}/gm.jpg"]),
        ("libvips (PPM in)", ["vips", "copy", ppm, f"{out}/vips.jpg[Q={QUALITY},no-subsample]"]),
        # Start-up alone (libraries loaded, nothing converted), to tell the
        # conversion's own cost from the cost of starting the process.
        ("start-up only: bare FreeImage", [f"{build}/bare_freeimage", "--start-up"]),
        ("start-up only: morvale pipeline", [f"{build}/pipeline_bench", "-f"]),
        ("start-up only: morvale -v", [f"{build}/morvale", "-v"]),
    ]


def run_once(launcher, command):
    wall, cpu, peak, code = subprocess.check_output([launcher] + command).split()
    if code != b"0":
        raise SystemExit(f"failed ({code.decode()}): {' '.join(command)}")
    return float(wall), float(cpu), int(peak) / 1024.0


def measure(launcher, named, runs):
    samples = {name: [] for name, _ in named}
    for name, command in named:  # warm-up: caches, page cache, dynamic loader
        run_once(launcher, command)
    for _ in range(runs):
        for name, command in named:
            samples[name].append(run_once(launcher, command))
    return {name: tuple(statistics.median(s[i] for s in values) for i in range(3))
            for name, values in samples.items()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--out", help="folder for the outputs (default BUILD/bench-out)")
    args = parser.parse_args()
    flags = int(subprocess.check_output([f"{args.build}/pipeline_bench", "-f"]).strip())
    out = args.out or f"{args.build}/bench-out"
    print(f"outputs written to {os.path.realpath(out)}")
    os.makedirs(out, exist_ok=True)
    for size in ("6000x4000", "640x480"):
        medians = measure(f"{args.build}/measure_child",
                          tools(args.build, args.data, out, size, flags), args.runs)
        floor = medians["bare FreeImage (floor)"]
        print(f"\n{size}, 24-bit Targa to JPEG (quality {QUALITY}, 4:4:4), "
              f"median of {args.runs} runs\n")
        print("| tool | wall ms | × floor | CPU ms | × floor | peak MB | × floor |")
        print("|---|---:|---:|---:|---:|---:|---:|")
        for name, (wall, cpu, rss) in medians.items():
            print(f"| {name} | {wall * 1000:.1f} | {wall / floor[0]:.2f} | {cpu * 1000:.1f} | "
                  f"{cpu / floor[1]:.2f} | {rss:.1f} | {rss / floor[2]:.2f} |")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
