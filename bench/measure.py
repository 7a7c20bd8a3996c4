#!/usr/bin/env python3
"""Times each converter as a whole process: wall time, CPU time (user + sys)
and peak resident memory from the kernel's accounting of the finished child
(through the small measure_child launcher, so the peak is the command's own).
Tools run in turn, round after round, so a drifting machine hits all alike.
Prints a Markdown table per picture size with ratios to the bare FreeImage run,
then the product's figures against its performance targets."""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess
import sys

QUALITY = 95  # the product's default JPEG settings: quality 95, 4:4:4

FLOOR = "bare FreeImage (floor)"
FLOOR_QTCORE = "bare FreeImage + QtCore linked"
PRODUCT = "morvale -q -i -o"
FRAME = "morvale + four-sided frame"
WATERMARK = "morvale + text watermark"
GREYSCALE = "morvale + greyscale"
COLOUR = "morvale + colour adjustment"
FLIPS = "morvale + both flips"
IMAGE_WATERMARK = "morvale + image watermark"
# The colour adjustment's own pixels converted plain: the adjusted picture
# codes longer (about a fifth more bytes here), so this is the encoder's work
# of the colour-adjusted run without the stage.
COLOUR_PIXELS = "morvale, the adjusted pixels plain"
PIPELINE = "morvale engine only (pipeline program)"
MAGICK = "ImageMagick"

# 20 px solid sides in four colours at opacity 200.
FRAME_OPTIONS = ["--fr-solid-left=20", "--fr-solid-right=20", "--fr-solid-top=20",
                 "--fr-solid-bottom=20", "--fr-solid-left-color=FF0000",
                 "--fr-solid-right-color=00FF00", "--fr-solid-top-color=0000FF",
                 "--fr-solid-bottom-color=FFFF00", "--fr-solid-opacity=200"]
# A short text in the default font (Arial), bottom right.
WATERMARK_OPTIONS = ["--wm-text=(c) 2026 Tovask", "--wm-text-position=bottomright"]
# Stages that work on the rows as they stream from the reader to the encoder.
COLOUR_OPTIONS = ["--brightness=20", "--contrast=10", "--gamma=1.2"]
# A 200 x 32 logo with alpha, from the test data.
LOGO = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                    "tests/data/tga-corpus/common/200x32_rgba.png")

LARGE, SMALL = "6000x4000", "640x480"

# The targets of the other benchmarks, read from here by bench/window_run.sh
# and bench/batch.py: the windowed start against a bare Qt main window of the
# same size (time to the shown window, resident memory), and 48 files of
# 1920 x 1080 in one run against as many bare FreeImage processes side by
# side, with outputs on an ext4 disk; on tmpfs the product's speed-up from
# one processor to all of them is to match the one on the disk.
# The preview (bench/preview_run.sh): from a change in the open preferences to
# the repaint that shows it, median milliseconds, with a frame and a text
# watermark, at 6000 x 4000 and at 1920 x 1080.
PREVIEW_LARGE_TARGET_MS = 100
PREVIEW_SMALL_TARGET_MS = 30
WINDOW_TIME_TARGET = 1.15
WINDOW_MEMORY_TARGET = 1.20
BATCH_PARALLEL_FLOOR_TARGET = 0.35
SMALL_RUNS_FACTOR = 5


def morvale(build, tga, folder, *options):
    # Each row writes into its own folder, so no row replaces another's file.
    os.makedirs(folder, exist_ok=True)
    return [f"{build}/morvale", "-q", "-i", tga, "-o", folder, *options]


def adjusted_targa(build, tga):
    adjusted = tga[:-4] + "-adjusted.tga"
    if not os.path.exists(adjusted):
        values = [option.split("=")[1] for option in COLOUR_OPTIONS]
        subprocess.check_call([f"{build}/adjusted_targa", tga, adjusted, *values])
    return adjusted


def tools(build, data, out, size, flags):
    tga, ppm = f"{data}/{size}.tga", f"{data}/{size}.ppm"
    magick = shutil.which("convert-im6.q16") or "/usr/bin/convert"
    named = [
        (FLOOR, [f"{build}/bare_freeimage", tga, f"{out}/bare.jpg", str(flags)]),
        (PRODUCT, morvale(build, tga, f"{out}/plain")),
        # The floor with QtCore linked: what loading QtCore alone adds.
        (FLOOR_QTCORE, [f"{build}/bare_freeimage_qtcore", tga, f"{out}/bare-qtcore.jpg", str(flags)]),
    ]
    if size == LARGE:
        named += [
            (FRAME, morvale(build, tga, f"{out}/frame", *FRAME_OPTIONS)),
            (WATERMARK, morvale(build, tga, f"{out}/watermark", *WATERMARK_OPTIONS)),
            (GREYSCALE, morvale(build, tga, f"{out}/greyscale", "--greyscale")),
            (COLOUR, morvale(build, tga, f"{out}/colour", *COLOUR_OPTIONS)),
            (COLOUR_PIXELS, morvale(build, adjusted_targa(build, tga), f"{out}/colour-pixels")),
            (FLIPS, morvale(build, tga, f"{out}/flips", "--flip-horizontal", "--flip-vertical")),
            (IMAGE_WATERMARK, morvale(build, tga, f"{out}/image-watermark", f"--wm-image={LOGO}",
                                      "--wm-image-opacity=128")),
        ]
    os.makedirs(f"{out}/pipeline", exist_ok=True)
    named += [
        # The engine's conversion without the executable's command line.
        (PIPELINE, [f"{build}/pipeline_bench", tga, f"{out}/pipeline/"]),
        ("cjpeg (PPM in)", ["cjpeg", "-quality", str(QUALITY), "-sample", "1x1",
                            "-outfile", f"{out}/cjpeg.jpg", ppm]),
        (MAGICK, [magick, tga, "-quality", str(QUALITY), "-sampling-factor", "1x1",
                  f"{out}/im.jpg"]),
        ("GraphicsMagick", ["gm", "convert", tga, "-quality", str(QUALITY),
                            "-sampling-factor", "1x1", f"{out}/gm.jpg"]),
        ("libvips (PPM in)", ["vips", "copy", ppm, f"{out}/vips.jpg[Q={QUALITY},no-subsample]"]),
        # Start-up alone (libraries loaded, nothing converted), to tell the
        # conversion's own cost from the cost of starting the process.
        ("start-up only: bare FreeImage", [f"{build}/bare_freeimage", "--start-up"]),
        ("start-up only: bare FreeImage + QtCore", [f"{build}/bare_freeimage_qtcore", "--start-up"]),
        ("start-up only: morvale -v", [f"{build}/morvale", "-v"]),
    ]
    return named


def run_once(launcher, command):
    # Untimed: the previous tool's unwritten output goes to disk first, so a
    # run that flushes its own file never waits for another tool's data.
    os.sync()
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


def check_stages_drew(out, size):
    # A stage that quietly did nothing would time a plain conversion.
    plain = f"{out}/plain/{size}.jpg"
    for folder in ("frame", "watermark", "greyscale", "colour", "flips", "image-watermark"):
        if filecmp.cmp(plain, f"{out}/{folder}/{size}.jpg", shallow=False):
            raise SystemExit(f"the {folder} row wrote the plain conversion's picture")


def print_table(size, runs, medians):
    floor = medians[FLOOR]
    print(f"\n{size}, 24-bit Targa to JPEG (quality {QUALITY}, 4:4:4), median of {runs} runs\n")
    print("| tool | wall ms | × floor | CPU ms | × floor | peak MB | × floor |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for name, (wall, cpu, rss) in medians.items():
        print(f"| {name} | {wall * 1000:.1f} | {wall / floor[0]:.2f} | {cpu * 1000:.1f} | "
              f"{cpu / floor[1]:.2f} | {rss:.1f} | {rss / floor[2]:.2f} |")
    sys.stdout.flush()


def print_targets(large, small):
    WALL, CPU, PEAK = 0, 1, 2

    def ratio(table, name, base, column):
        return table[name][column] / table[base][column]

    # (target, table, row, reference row, measure, limit); a wall-time target
    # shows the CPU ratio beside it, the steadier reading on a shared machine.
    targets = [
        (f"{LARGE}: wall ≤ 1.10 × floor", large, PRODUCT, FLOOR, WALL, 1.10),
        (f"{LARGE}: peak ≤ 1.15 × floor", large, PRODUCT, FLOOR, PEAK, 1.15),
        (f"{LARGE}: wall ≤ 0.50 × ImageMagick", large, PRODUCT, MAGICK, WALL, 0.50),
        (f"{SMALL}: wall ≤ 1.50 × floor", small, PRODUCT, FLOOR, WALL, 1.50),
        (f"{LARGE} frame: wall ≤ 1.25 × plain conversion", large, FRAME, PRODUCT, WALL, 1.25),
        (f"{LARGE} frame: peak ≤ 2.50 × floor", large, FRAME, FLOOR, PEAK, 2.50),
        (f"{LARGE} text watermark: wall ≤ 1.10 × plain conversion",
         large, WATERMARK, PRODUCT, WALL, 1.10),
        # Past the floor: our own reader and writer, streaming, a light start.
        (f"{LARGE}: wall ≤ 0.60 × floor", large, PRODUCT, FLOOR, WALL, 0.60),
        (f"{LARGE}: peak ≤ 0.50 × floor", large, PRODUCT, FLOOR, PEAK, 0.50),
        (f"{LARGE} frame: wall ≤ 0.85 × floor", large, FRAME, FLOOR, WALL, 0.85),
        (f"{LARGE} text watermark: wall ≤ 0.85 × floor", large, WATERMARK, FLOOR, WALL, 0.85),
        (f"{SMALL}: wall ≤ 1.00 × floor", small, PRODUCT, FLOOR, WALL, 1.00),
        # Every stage at about the cost of a plain conversion.
        (f"{LARGE} frame: wall ≤ 1.15 × plain conversion", large, FRAME, PRODUCT, WALL, 1.15),
        (f"{LARGE} greyscale: wall ≤ 1.10 × plain conversion", large, GREYSCALE, PRODUCT, WALL, 1.10),
        (f"{LARGE} colour adjustment: wall ≤ 1.10 × plain conversion", large, COLOUR, PRODUCT, WALL, 1.10),
        (f"{LARGE} frame: peak ≤ 2.00 × plain conversion", large, FRAME, PRODUCT, PEAK, 2.00),
        (f"{LARGE} text watermark: peak ≤ 2.00 × plain conversion", large, WATERMARK, PRODUCT, PEAK, 2.00),
        (f"{LARGE} greyscale: peak ≤ 2.00 × plain conversion", large, GREYSCALE, PRODUCT, PEAK, 2.00),
        (f"{LARGE} colour adjustment: peak ≤ 2.00 × plain conversion", large, COLOUR, PRODUCT, PEAK, 2.00),
        (f"{LARGE} image watermark: wall ≤ 1.15 × plain conversion", large, IMAGE_WATERMARK, PRODUCT, WALL, 1.15),
        (f"{LARGE} image watermark: peak ≤ 2.00 × plain conversion", large, IMAGE_WATERMARK, PRODUCT, PEAK, 2.00),
    ]
    print(f"\nTargets ({PRODUCT} is the product's row); load average "
          f"{' '.join(f'{load:.1f}' for load in os.getloadavg())}\n")
    print("| target | measured | met | CPU ratio |")
    print("|---|---:|---|---:|")
    for target, table, name, base, column, limit in targets:
        measured = ratio(table, name, base, column)
        cpu = f"{ratio(table, name, base, CPU):.2f}" if column == WALL else "–"
        print(f"| {target} | {measured:.2f} | {'yes' if measured <= limit else 'no'} | {cpu} |")
    print(f"\nThe colour adjustment against the plain conversion of its own pixels (the same encoder work): "
          f"wall {ratio(large, COLOUR, COLOUR_PIXELS, WALL):.2f}, CPU {ratio(large, COLOUR, COLOUR_PIXELS, CPU):.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--out", help="folder for the outputs (default BUILD/bench-out)")
    args = parser.parse_args()
    build = os.path.realpath(args.build)
    # The product's single-instance lock and per-user folders stay inside the
    # build tree: a copy running elsewhere never makes a timed run fail.
    for variable, folder in (("XDG_RUNTIME_DIR", "bench-runtime"), ("XDG_CONFIG_HOME", "bench-config")):
        os.makedirs(f"{build}/{folder}", mode=0o700, exist_ok=True)
        os.environ[variable] = f"{build}/{folder}"
    flags = int(subprocess.check_output([f"{build}/pipeline_bench", "-f"]).strip())
    # morvale takes an output folder relative to its own folder, so pass it whole.
    out = os.path.realpath(args.out or f"{build}/bench-out")
    print(f"outputs written to {out}")
    os.makedirs(out, exist_ok=True)
    medians = {}
    for size in (LARGE, SMALL):
        # A small picture's runs last milliseconds, where a passing load on a
        # shared machine moves a median of few runs: it gets more of them.
        runs = args.runs if size == LARGE else args.runs * SMALL_RUNS_FACTOR
        medians[size] = measure(f"{build}/measure_child",
                                tools(build, os.path.realpath(args.data), out, size, flags), runs)
        if size == LARGE:
            check_stages_drew(out, size)
        print_table(size, runs, medians[size])
    print_targets(medians[LARGE], medians[SMALL])


if __name__ == "__main__":
    main()
