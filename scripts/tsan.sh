#!/usr/bin/env bash
# ThreadSanitizer run of the worker and many-files tests: builds build-tsan/
# (-DMORVALE_TSAN=ON) and runs the engine's worker tests and the command
# line's many-files tests, which convert side by side with frames and text
# watermarks. Suppressions for the libraries built without it are compiled
# into the programs (app/sanitizer_suppressions.cpp). Not part of .ci/run.
#   scripts/tsan.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=${MORVALE_JOBS:-$(nproc)}
if [ ! -f build-tsan/build.ninja ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVALE_TSAN=ON
fi
cmake --build build-tsan -j"$jobs" --target morvale morvale-gui engine_tests cli_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
build-tsan/engine_tests --gtest_filter='WorkerTest.*'
build-tsan/cli_tests --gtest_filter='BatchRunTest.*'
