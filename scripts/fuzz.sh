#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time.
#
# Usage: scripts/fuzz.sh [BUILD_DIR] [SECONDS] [TARGET...]
#
# BUILD_DIR (build-fuzz by default) must hold a build of the fuzz preset, as
# made by "cmake --preset fuzz && cmake --build --preset fuzz"; this is what
# scripts/test-all.sh does. SECONDS is the time for each target (60 by
# default). Without TARGET, the script runs every fuzz target.
#
# Each target starts from its seed corpus in reliability/fuzz/corpus/TARGET/.
# The script never writes there: new inputs go to
# BUILD_DIR/fuzz-work/TARGET/corpus. A crash, a failed check, a leak or an
# input that runs for more than 10 s fails the run. The script then leaves
# the input in BUILD_DIR/fuzz-work/TARGET/ and prints its report. For each
# target, the script prints the inputs per second, the number of inputs run
# and the coverage, and appends them to BUILD_DIR/fuzz-runs.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(key_decoder_fuzz panel_input_fuzz pztune_search_fuzz spec_reader_fuzz)
fi
src=$PWD/reliability/fuzz
figures=$PWD/$build/fuzz-runs.txt
: > "$figures"
status=0
for t in "${targets[@]}"; do
  bin=$PWD/$build/fuzz/$t
  if [ ! -x "$bin" ]; then
    echo "fuzz: $bin is not built (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
    exit 1
  fi
  work=$PWD/$build/fuzz-work/$t
  rm -rf "$work"
  mkdir -p "$work/corpus"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$work/")
  if [ -f "$src/$t.dict" ]; then args+=(-dict="$src/$t.dict"); fi
  echo "fuzz: $t for ${seconds}s"
  if ! (cd "$work" && "$bin" "${args[@]}" corpus "$src/corpus/$t") > "$work/log" 2>&1; then
    echo "fuzz: $t failed; its input and report are in $work" >&2
    grep -v '^#[0-9]' "$work/log" | tail -60 >&2
    status=1
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
  cov=$(grep -o 'cov: [0-9]*' "$work/log" | tail -1)
  echo "$t: $per_second inputs/s ($runs in ${seconds}s), $cov" | tee -a "$figures"
done
exit "$status"
