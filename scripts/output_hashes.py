#!/usr/bin/env python3
"""Converts every Targa file of the test corpus under each option set below and
prints one line per conversion: option set, input, exit status and the SHA-256
of the output (or "-" when none was written). With --check LIST the lines are
compared with a list made earlier and every difference is printed; the exit
status is 1 when any line differs.

    scripts/output_hashes.py build/morvale > tests/data/output_hashes.txt
    scripts/output_hashes.py build/morvale --check tests/data/output_hashes.txt

The text watermark's bytes depend on the fonts installed, so a list holds for
the machine it was made on."""
import argparse
import concurrent.futures
import hashlib
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = [os.path.join(ROOT, "tests/data/tga-corpus"), os.path.join(ROOT, "tests/data/targa-kinds")]
LOGO = os.path.join(ROOT, "tests/data/tga-corpus/common/200x32_rgba.png")

FRAME = ["--fr-solid-left=3", "--fr-solid-right=4", "--fr-solid-top=5", "--fr-solid-bottom=6",
         "--fr-solid-left-color=FF0000", "--fr-solid-right-color=00FF00",
         "--fr-solid-top-color=0000FF", "--fr-solid-bottom-color=FFFF00", "--fr-solid-opacity=200"]
TEXT = ["--wm-text=(c) Tovask", "--wm-text-position=bottomright"]
IMAGE = ["--wm-image=" + LOGO, "--wm-image-opacity=128"]

OPTION_SETS = {
    "plain": [],
    "rotate-90": ["--rotation=90"],
    "rotate-30": ["--rotation=30"],
    "resize-50%": ["--width=50", "--width-unit=percent", "--height=50", "--height-unit=percent"],
    "flip-h": ["--flip-horizontal"],
    "flip-v": ["--flip-vertical"],
    "flip-hv": ["--flip-horizontal", "--flip-vertical"],
    "brightness": ["--brightness=30"],
    "contrast": ["--contrast=-40"],
    "gamma": ["--gamma=1.8"],
    "invert": ["--invert"],
    "colour-all": ["--brightness=-20", "--contrast=25", "--gamma=0.7", "--invert"],
    "greyscale": ["--greyscale"],
    "threshold": ["--threshold=100"],
    "greyscale-threshold": ["--greyscale", "--threshold=160"],
    "frame": FRAME,
    "text-watermark": TEXT,
    "image-watermark": IMAGE,
    "frame-text-watermark": FRAME + TEXT,
    "frame-image-watermark": FRAME + IMAGE,
    "flips-colour": ["--flip-horizontal", "--flip-vertical", "--brightness=15", "--gamma=1.3"],
    "flip-v-greyscale": ["--flip-vertical", "--greyscale"],
    "flip-h-threshold": ["--flip-horizontal", "--threshold=90"],
    "everything": ["--flip-vertical", "--contrast=20", "--greyscale"] + FRAME + TEXT,
    "jpg-standard": ["--jpg-save-as=standard"],
    "jpg-simple": ["--jpg-save-as=simple"],
    "jpg-optimized": ["--jpg-save-as=optimized"],
    "jpg-progressive": ["--jpg-save-as=progressive"],
    "jpg-progressive-colour": ["--jpg-save-as=progressive", "--invert", "--flip-vertical"],
}


def inputs():
    found = []
    for folder in CORPUS:
        for base, _, names in os.walk(folder):
            found += [os.path.join(base, n) for n in names if n.lower().endswith(".tga")]
    return sorted(found)


def convert(morvale, name, options, path, scratch):
    folder = os.path.join(scratch, name, os.path.relpath(path, ROOT).replace("/", "_"))
    os.makedirs(folder)
    result = subprocess.run([morvale, "-q", "-i", path, "-o", folder, *options],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    written = sorted(os.listdir(folder))
    digest = "-"
    if written:
        with open(os.path.join(folder, written[0]), "rb") as output:
            digest = hashlib.sha256(output.read()).hexdigest()
    return f"{name} {os.path.relpath(path, ROOT)} {result.returncode} {digest}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("morvale")
    parser.add_argument("--check", metavar="LIST")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    morvale = os.path.abspath(args.morvale)
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = [pool.submit(convert, morvale, name, options, path, scratch)
                for name, options in OPTION_SETS.items() for path in inputs()]
        lines = [job.result() for job in jobs]
    if not args.check:
        print("\n".join(lines))
        return 0
    with open(args.check) as listed:
        expected = listed.read().splitlines()
    differing = sorted(set(lines) ^ set(expected))
    for line in differing:
        print(("now:  " if line in lines else "list: ") + line)
    print(f"{len(lines)} conversions, {len(differing)} lines differ", file=sys.stderr)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
