#!/usr/bin/env bash
# Runs every check, build and test of the project. This is the full test
# command, and CI runs it.
#
# Usage: [JOBS=N] [FUZZ_SECONDS=S] scripts/test-all.sh
#
# JOBS sets the parallelism of the builds and tests (2 by default).
# FUZZ_SECONDS sets the time for each fuzz target (60 by default); 0 skips
# the timed fuzz runs. The script needs a Debian-based system, because it
# first installs the test packages with scripts/deps.sh --tests.
#
# After the packages, it runs the format check (scripts/check-format.sh) and
# the naming check (scripts/check-names.sh). It then builds and tests each
# of these presets of CMakePresets.json, with every compiler warning
# treated as an error:
#   1. dev (build/): the whole test suite, and the check that the documents
#      name only files, targets and tests that exist (scripts/check-docs.sh).
#   2. release, built by g++ and by clang (build-release-g/ and
#      build-release-clang/): only the programs, optimized and hardened.
#   3. asan (build-asan/): the suite again, built by clang with
#      AddressSanitizer, UndefinedBehaviorSanitizer and the standard
#      library's assertions. Any sanitizer report fails the run, including
#      one from a program that runs inside tmux.
#   4. fuzz (build-fuzz/): the asan build with the libFuzzer targets. Each
#      target runs its seeds, with the same check for reports, and then runs
#      for a bounded time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}

# Make every warning fail the build.
werror=-DCMAKE_COMPILE_WARNING_AS_ERROR=ON

scripts/deps.sh --tests
scripts/check-format.sh
JOBS=$jobs scripts/check-names.sh
cmake --preset dev "$werror"
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"
# Check that the documents name only files, targets and tests that exist.
scripts/check-docs.sh build

for compiler in g++ clang++; do
  dir=build-release-${compiler%++}
  cmake --preset release -B "$dir" -DCMAKE_CXX_COMPILER="$compiler" "$werror"
  cmake --build "$dir" -j"$jobs"
  echo "test-all: release build with $compiler clean"
done

# Runs ctest on a sanitizer preset and fails on any sanitizer report. The
# test preset sends every report to a file in BUILD_DIR/sanitizer-logs/, so
# that a report from a program that a test runs in tmux is seen too.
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
