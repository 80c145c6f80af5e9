#!/usr/bin/env bash
# Measures PZTUNE's search over a file that does not hold the signature.
#
# Usage: scripts/bench-pztune-search.sh
#
# The script builds the benchmark and the sample file generator in the dev
# build (build/) and needs what the build needs (see scripts/deps.sh). It
# measures two things:
#  - The time to search 256 MiB, compared with `grep -c -F` for the
#    signature in the same file. The target is at most grep's time. Each
#    command runs five times, in turns so that both see the same load on
#    the machine, and the best time of each counts.
#  - The peak memory of the whole run for a 16 MiB and for a 256 MiB file.
#    The target is that both are the same within 1 MiB.
# The last line of the output is the ratio of the two times. The script
# exits with status 1 when it misses a target.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)" --target pztune_search_benchmark make_sample_viewer >/dev/null

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
build/make_sample_viewer --search-data 256 "$dir/big"
build/make_sample_viewer --search-data 16 "$dir/small"
signature=' Velmar Osko'
count=$(grep -c -F "$signature" "$dir/big" || true)
if [ "$count" != 0 ]; then
  echo "bench: the generated file holds the signature; cannot measure" >&2
  exit 1
fi
cat "$dir/big" "$dir/small" >/dev/null  # both in the page cache

now() { date +%s%N; }
best_grep=""
best_search=""
for _ in 1 2 3 4 5; do
  t0=$(now)
  grep -c -F "$signature" "$dir/big" >/dev/null || true
  t1=$(now)
  line=$(build/pztune_search_benchmark "$dir/big")
  t2=$(now)
  g=$((t1 - t0))
  s=$((t2 - t1))
  if [ -z "$best_grep" ] || [ "$g" -lt "$best_grep" ]; then best_grep=$g; fi
  if [ -z "$best_search" ] || [ "$s" -lt "$best_search" ]; then best_search=$s; fi
  big_peak=${line##*peak_kib=}
  big_peak=${big_peak%% *}
done
small_line=$(build/pztune_search_benchmark "$dir/small")
small_peak=${small_line##*peak_kib=}
small_peak=${small_peak%% *}

ok=0
ratio=$(awk -v s="$best_search" -v g="$best_grep" 'BEGIN { printf "%.2f", s / g }')
printf 'search of 256 MiB: pztune %d ms, grep -c -F %d ms, ratio %s (target <= 1)\n' \
  $((best_search / 1000000)) $((best_grep / 1000000)) "$ratio"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.0) }' || ok=1
diff=$((big_peak - small_peak))
printf 'peak memory: %d KiB for 16 MiB, %d KiB for 256 MiB (target: within 1024 KiB)\n' \
  "$small_peak" "$big_peak"
if [ "${diff#-}" -gt 1024 ]; then ok=1; fi
if [ "$ok" -eq 0 ]; then echo "bench: PASS"; else echo "bench: FAIL"; fi
echo "$ratio"
exit "$ok"
