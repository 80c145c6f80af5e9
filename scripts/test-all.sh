#!/usr/bin/env bash
# The test packages (scripts/deps.sh --tests), the format check
# (scripts/check-format.sh) and the naming check (scripts/check-names.sh),
# then every test and build, each on a preset of CMakePresets.json, with
# every compiler warning an error:
#   1. dev (build/): the whole test suite, and the check that the documents
#      name only files, targets and tests that exist (scripts/check-docs.sh);
#   2. release, built by g++ and by clang (build-release-g/,
#      build-release-clang/): the programs alone, optimized and hardened;
#   3. asan (build-asan/): the suite built again by clang under
#      AddressSanitizer and UndefinedBehaviorSanitizer, with the standard
#      library's assertions; any sanitizer report, also from a program run
#      inside tmux, fails the run;
#   4. fuzz (build-fuzz/): the asan build with the libFuzzer targets; each
#      target runs its seeds, under the same watch for reports, then for a
#      bounded time (scripts/fuzz.sh).
# JOBS sets the build and test parallelism (default 2); FUZZ_SECONDS the
# time per fuzz target (default 60, 0 skips the timed runs).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}

# A warning fails the build.
werror=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON

scripts/deps.sh --tests
scripts/check-format.sh
JOBS=$jobs scripts/check-names.sh
cmake --preset dev "$werror"
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"
# The documents name only files, targets and tests that exist.
scripts/check-docs.sh build

for compiler in g++ clang++; do
  dir=build-release-${compiler%++}
  cmake --preset release -B "$dir" -DCMAKE_CXX_COMPILER="$compiler" "$werror"
  cmake --build "$dir" -j"$jobs"
  echo "test-all: release build with $compiler clean"
done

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

cmake --preset asan "$werror"
cmake --build --preset asan -j"$jobs"
sanitized_tests asan build-asan

cmake --preset fuzz "$werror"
cmake --build --preset fuzz -j"$jobs"
sanitized_tests fuzz build-fuzz
if [ "${FUZZ_SECONDS:-60}" != 0 ]; then
  scripts/fuzz.sh build-fuzz "${FUZZ_SECONDS:-60}"
fi
