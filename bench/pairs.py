#!/usr/bin/env python3
"""Pairs the product against another build of it (the tree before a change) on
the benchmark's cases: the plain 6000 x 4000 conversion, the same with a set
of stages on the streamed rows and with a resize (the whole-bitmap path), and
48 files of 1920 x 1080 in one run. The two take
turns, the first of a pair alternating, each timed as a whole process through
the measure_child launcher; every pair gives a wall and a CPU ratio. The table
shows the medians of the ratios and of the times, and whether both wrote the
same bytes.

    bench/pairs.py --build build-bench --before OTHER_BUILD [--runs 11] [--out FOLDER]

OTHER_BUILD is a Release build folder of the other tree holding its morvale
and libraries. Missing input files are made with the build's make_bench_targa."""
import argparse
import filecmp
import os
import shutil
import statistics
import subprocess

STAGES = ["--flip-horizontal", "--brightness=20", "--greyscale", "--fr-solid-left=20", "--fr-solid-right=20",
          "--fr-solid-top=20", "--fr-solid-bottom=20"]
RESIZE = ["--width=50", "--width-unit=percent", "--height=50", "--height-unit=percent"]
FILES = 48


def inputs(build, data):
    large = os.path.join(data, "6000x4000.tga")
    if not os.path.exists(large):
        subprocess.check_call([f"{build}/make_bench_targa", "6000", "4000", large, large[:-4] + ".ppm"])
    batch = os.path.join(data, "batch")
    os.makedirs(batch, exist_ok=True)
    first = os.path.join(batch, "00.tga")
    if not os.path.exists(first):
        subprocess.check_call([f"{build}/make_bench_targa", "1920", "1080", first, os.path.join(batch, "1920x1080.ppm")])
    names = [os.path.join(batch, f"{i:02d}.tga") for i in range(FILES)]
    for name in names[1:]:
        if not os.path.exists(name):
            shutil.copyfile(first, name)
    return large, names


def run_once(launcher, command, environment):
    wall, cpu, _, code = subprocess.check_output([launcher] + command, env=environment).split()
    if code != b"0":
        raise SystemExit(f"failed ({code.decode()}): {' '.join(command)}")
    return float(wall), float(cpu)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--before", required=True, help="build folder of the other tree")
    parser.add_argument("--data", default="build-bench/bench-data")
    parser.add_argument("--out", default="build-bench/pairs-out")
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    large, batch = inputs(args.build, args.data)
    launcher = os.path.abspath(f"{args.build}/measure_child")
    # Each case's inputs and options.
    cases = {"plain 6000 x 4000": ([large], []), "6000 x 4000 with stages": ([large], STAGES),
             "6000 x 4000 resized to 50 %": ([large], RESIZE), f"{FILES} x 1920 x 1080 in one run": (batch, [])}
    sides = {"after": os.path.abspath(args.build), "before": os.path.abspath(args.before)}
    environments = {}
    for side in sides:
        environment = dict(os.environ)
        for variable, folder in (("XDG_RUNTIME_DIR", "runtime"), ("XDG_CONFIG_HOME", "config")):
            path = os.path.abspath(os.path.join(args.out, side, folder))
            os.makedirs(path, mode=0o700, exist_ok=True)
            environment[variable] = path
        environments[side] = environment

    print(f"load average before: {open('/proc/loadavg').read().split()[:3]}")
    print("| case | pairs | wall s after | wall s before | wall ratio | CPU ratio | same bytes |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for number, (case, (files, options)) in enumerate(cases.items()):
        outputs = {side: os.path.abspath(os.path.join(args.out, side, str(number))) for side in sides}
        commands = {side: [f"{folder}/morvale", "-q", "-i", *files, "-o", outputs[side], *options]
                    for side, folder in sides.items()}
        for side in sides:
            shutil.rmtree(outputs[side], ignore_errors=True)
            os.makedirs(outputs[side])
        times = {side: [] for side in sides}
        for pair in range(args.runs + 1):  # the first pair warms the caches, uncounted
            order = list(sides) if pair % 2 == 0 else list(reversed(sides))
            for side in order:
                measured = run_once(launcher, commands[side], environments[side])
                if pair > 0:
                    times[side].append(measured)
        wall = statistics.median(a[0] / b[0] for a, b in zip(times["after"], times["before"]))
        cpu = statistics.median(a[1] / b[1] for a, b in zip(times["after"], times["before"]))
        compared = filecmp.dircmp(outputs["after"], outputs["before"])
        same = not (compared.left_only or compared.right_only) and all(
            filecmp.cmp(os.path.join(outputs["after"], name), os.path.join(outputs["before"], name), shallow=False)
            for name in compared.common_files)
        print(f"| {case} | {args.runs} | {statistics.median(t[0] for t in times['after']):.3f} | "
              f"{statistics.median(t[0] for t in times['before']):.3f} | {wall:.3f} | {cpu:.3f} | "
              f"{'yes' if same else 'NO'} ({len(compared.common_files)} outputs) |")
    print(f"load average after: {open('/proc/loadavg').read().split()[:3]}")


if __name__ == "__main__":
    main()
