#!/usr/bin/env bash
# Measures how fast setup's loader refuses files whose lines never end.
#
# Usage: scripts/bench-setup-load.sh
#
# The script builds setup in the dev build (build/) and needs what the build
# needs (see scripts/deps.sh). It makes each file in a temporary folder:
#  - an 8 GiB sparse file, made by truncate, that holds only zero bytes;
#  - a 1 GiB file of one endless line: a first value, then text without a
#    line end;
#  - a valid file whose key section continues in one endless line (sparse,
#    8 GiB).
# For each file, the script times Select (menu choice 1, with the answers
# piped in, until the program has ended) and `setup --check`. The target is
# that each takes less than 1 s and refuses the file: Select reports "Data
# not in correct format" and --check exits with status 1. The script exits
# with status 1 when it misses a target.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)" --target setup >/dev/null
setup=$PWD/build/setup

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
truncate -s 8G SPARSE.SPC
{
  printf '300 ; Line Speed (Baud Rate) to be used? '
  head -c 1073741824 /dev/zero | tr '\0' 'x'
} >ENDLESS.SPC
{
  printf '%s\r\n' '300 ; Line Speed (Baud Rate) to be used?' 'N' 'Y' '2' '1' \
    'Y' 'N' 'Y' 'Y' '2' 'Y' '0' 'N' 'N' 'N' 'NUL' '' '' '59 65 '
  printf '<F1> produces: A'
} >KEYS.SPC
truncate -s +8G KEYS.SPC

now() { date +%s%N; }
ok=0
report() {  # what, file, milliseconds, whether the result was right
  local verdict=PASS
  if [ "$3" -ge 1000 ] || [ "$4" != yes ]; then verdict=FAIL; ok=1; fi
  printf '%-7s %-12s %5d ms  %s\n' "$1" "$2" "$3" "$verdict"
}
for f in SPARSE.SPC ENDLESS.SPC KEYS.SPC; do
  size=$(stat -c %s "$f")
  t0=$(now)
  printf '1\n%s\n\n4\n' "$f" | "$setup" >select.txt 2>&1 || true
  t1=$(now)
  right=no
  grep -qF "Data not in correct format in file $f" select.txt && right=yes
  report Select "$f" $(((t1 - t0) / 1000000)) "$right"
  t0=$(now)
  status=0
  "$setup" --check "$f" >check.txt 2>&1 || status=$?
  t1=$(now)
  right=no
  [ "$status" = 1 ] && grep -qF "the line is longer than 65536 characters" check.txt && right=yes
  report --check "$f" $(((t1 - t0) / 1000000)) "$right"
  printf '        (%d bytes; --check: %s)\n' "$size" "$(tail -1 check.txt)"
done
if [ "$ok" -eq 0 ]; then echo "bench: PASS"; else echo "bench: FAIL"; fi
exit "$ok"
