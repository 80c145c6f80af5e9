#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time, starting from its seed
# corpus in reliability/fuzz/corpus/<target>/ (never written to: new inputs
# go to <build>/fuzz-work/<target>/corpus). A crash, a failed check, a leak
# or an input that runs over 10 s fails the run; the input is left in
# <build>/fuzz-work/<target>/ and its report is printed.
#   scripts/fuzz.sh [build-dir] [seconds] [target...]
# The build dir (default build-fuzz) is one built with the fuzz preset:
# cmake --preset fuzz && cmake --build --preset fuzz, as scripts/test-all.sh
# does. Each target's inputs per second, inputs run and coverage are
# printed and go to <build>/fuzz-runs.txt.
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
