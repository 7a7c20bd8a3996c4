#!/usr/bin/env bash
# Sets up what is missing on a Debian 12 machine (packages, the CMake builds).
# Idempotent: quick when everything is present.
#   scripts/setup.sh           install packages, build Release-with-debug-info into build/
#   scripts/setup.sh --test    also build the sanitizer tree build-asan/ and run both test suites
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"

packages=(build-essential cmake ninja-build pkg-config
          libfreeimage-dev qt6-base-dev libarchive-dev zlib1g-dev libgtest-dev
          fonts-liberation2 xvfb xauth)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)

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
