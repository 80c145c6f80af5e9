#!/usr/bin/env bash
# Tests byte_changes (host/testing/byte_changes.sh) on files that are the
# same, files that differ in some bytes, and files that cannot be compared
# byte for byte. A missing, cut, longer or unreadable file must never read
# as unchanged.
set -u
# shellcheck source=byte_changes.sh
source "$(dirname "$0")/byte_changes.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

# expect WHAT STATUS OUTPUT OLD NEW checks that byte_changes OLD NEW returns
# STATUS and prints OUTPUT. WHAT names the case in a failure.
expect() {
  local got status
  got=$(byte_changes "$4" "$5")
  status=$?
  if [ "$status|$got" != "$2|$3" ]; then
    printf 'FAIL: %s\n  got:      %q\n  expected: %q\n' "$1" "$status|$got" "$2|$3"
    failures=$((failures + 1))
  fi
}

printf 'abcdef' >OLD
cp OLD SAME
printf 'abXdeY' >TWO
printf 'abc' >CUT
printf 'abcdefg' >LONGER
: >EMPTY
mkdir DIR

expect "the same bytes" 0 "" OLD SAME
expect "two bytes changed" 0 $'3 143 130\n6 146 131' OLD TWO
expect "both empty" 0 "" EMPTY EMPTY
expect "new file missing" 1 "byte_changes: GONE: no readable file" OLD GONE
expect "old file missing" 1 "byte_changes: GONE: no readable file" GONE OLD
expect "new file cut" 1 "byte_changes: CUT has 3 bytes, OLD 6" OLD CUT
expect "new file emptied" 1 "byte_changes: EMPTY has 0 bytes, OLD 6" OLD EMPTY
expect "new file longer" 1 "byte_changes: LONGER has 7 bytes, OLD 6" OLD LONGER
expect "a directory" 1 "byte_changes: DIR: no readable file" OLD DIR
if [ "$(id -u)" -ne 0 ]; then
  cp OLD LOCKED
  chmod 000 LOCKED
  expect "an unreadable file" 1 "byte_changes: LOCKED: no readable file" OLD LOCKED
fi

if [ "$failures" -ne 0 ]; then
  echo "byte_changes: $failures failed"
  exit 1
fi
echo "byte_changes: PASS"
