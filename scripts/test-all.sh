#!/usr/bin/env bash
# Every test, in three passes:
#   1. the normal build (build/) and its whole test suite;
#   2. the same suite built again with clang under AddressSanitizer and
#      UndefinedBehaviorSanitizer, with the standard library's assertions
#      (build-asan/), and the fuzz targets; any sanitizer report, also from
#      a program run inside tmux, fails the run;
#   3. a bounded run of each fuzz target (scripts/fuzz.sh).
# JOBS sets the build and test parallelism (default 2); FUZZ_SECONDS the
# time per fuzz target (default 60, 0 skips pass 3).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-2}

scripts/deps.sh
cmake -S . -B build
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# _GLIBCXX_ASSERTIONS: the standard library checks indexes and preconditions.
san_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS"
CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$san_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DDOSUTILS_FUZZ=ON
cmake --build build-asan -j"$jobs"

# Reports go to files, so that one from a program that a test runs in tmux
# is seen too.
logs=$PWD/build-asan/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"
status=0
ASAN_OPTIONS="log_path=$logs/asan:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="log_path=$logs/ubsan:print_stacktrace=1" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" || status=$?
if [ -n "$(ls -A "$logs")" ]; then
  echo "test-all: sanitizer reports:" >&2
  for f in "$logs"/*; do
    echo "--- $f" >&2
    cat "$f" >&2
  done
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "test-all: the sanitizer pass failed" >&2
  exit "$status"
fi
echo "test-all: sanitizer pass clean"

if [ "${FUZZ_SECONDS:-60}" != 0 ] && [ -x scripts/fuzz.sh ]; then
  scripts/fuzz.sh build-asan "${FUZZ_SECONDS:-60}"
fi
