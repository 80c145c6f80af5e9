#!/usr/bin/env bash
# The format check (scripts/check-format.sh), then every test, in three
# passes, each on a preset of CMakePresets.json:
#   1. dev (build/): the whole test suite;
#   2. asan (build-asan/): the same suite built again by clang under
#      AddressSanitizer and UndefinedBehaviorSanitizer, with the standard
#      library's assertions; any sanitizer report, also from a program run
#      inside tmux, fails the run;
#   3. fuzz (build-fuzz/): the asan build with the libFuzzer targets; each
#      target runs its seeds, under the same watch for reports, then for a
#      bounded time (scripts/fuzz.sh).
# JOBS sets the build and test parallelism (default 2); FUZZ_SECONDS the
# time per fuzz target (default 60, 0 skips the timed runs).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}

scripts/deps.sh
scripts/check-format.sh
cmake --preset dev
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"

# ctest on a sanitizer preset; its test preset sends every report to a file
# in <build>/sanitizer-logs/, so that one from a program that a test runs in
# tmux is seen too.
sanitized_tests() {  # sanitized_tests PRESET BUILD_DIR
  local logs=$PWD/$2/sanitizer-logs status=0
  rm -rf "$logs"
  mkdir -p "$logs"
  ctest --preset "$1" -j"$jobs" || status=$?
  if [ -n "$(ls -A "$logs")" ]; then
    echo "test-all: sanitizer reports:" >&2
    for f in "$logs"/*; do
      echo "--- $f" >&2
      cat "$f" >&2
    done
    status=1
  fi
  if [ "$status" -ne 0 ]; then
    echo "test-all: the $1 pass failed" >&2
    exit "$status"
  fi
  echo "test-all: $1 pass clean"
}

cmake --preset asan
cmake --build --preset asan -j"$jobs"
sanitized_tests asan build-asan

cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"
sanitized_tests fuzz build-fuzz
if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
  scripts/fuzz.sh build-fuzz "${FUZZ_SECONDS:-60}"
fi
