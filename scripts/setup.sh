#!/usr/bin/env bash
# Sets up what is missing on a Debian 12 machine (packages, the CMake builds).
# Idempotent: quick when everything is present.
#   scripts/setup.sh           install packages, build Release-with-debug-info into build/
#   scripts/setup.sh --test    also build the sanitizer tree build-asan/ and run both test suites
# MORVALE_JOBS limits the parallel build and test jobs (default: all cores).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

packages=(build-essential cmake ninja-build pkg-config
          libfreeimage-dev libjpeg62-turbo-dev qt6-base-dev libarchive-dev libfontconfig-dev zlib1g-dev libgtest-dev
          fonts-liberation2 xvfb xauth desktop-file-utils appstream parallel zsh fish strace
          python3-pyatspi at-spi2-core dbus-daemon libjpeg-turbo-progs)

source scripts/install_missing.sh
install_missing_packages "${packages[@]}"

jobs=${MORVALE_JOBS:-$(nproc)}

configure_and_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j "$jobs"
}

configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo

if [ "${1:-}" = "--test" ]; then
  configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DMORVALE_SANITIZE=ON
  echo "== Test suite (plain build)"
  ctest --test-dir build --output-on-failure -j "$jobs"
  echo "== Test suite (AddressSanitizer + UndefinedBehaviorSanitizer)"
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
