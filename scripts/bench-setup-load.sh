#!/usr/bin/env bash
# setup's loader on files that never end a line, each made in a temporary
# folder:
#  - an 8 GiB sparse file (truncate: nothing but zero bytes);
#  - a 1 GiB file of one endless line (a first value, then text without a
#    line end);
#  - a good file whose key section goes on in one endless line (sparse,
#    8 GiB).
# For each, the time of Select (menu choice 1 from piped answers, until the
# program has ended) and of `setup --check`; target: under 1 s each, the
# file refused ("Data not in correct format", --check status 1). Exits 1
# when a target is missed.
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
