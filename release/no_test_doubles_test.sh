#!/usr/bin/env bash
# Checks that the shipped programs contain none of the test doubles: neither
# those of the PC (the headless front end, the in-memory and the
# fault-injecting file systems, and pc::testing) nor that of the terminal
# (the scripted port).
#
# Usage: no_test_doubles_test.sh NM PROGRAM...
#
# NM is the nm program to use. Each program must have its symbols, so that
# the check cannot pass on a stripped file: one of the machine's own names
# must be present.
set -uo pipefail
nm=$1
shift
doubles='pc::(HeadlessFrontEnd|MemFileSystem|FaultyFileSystem|ScriptedPort)|pc::testing::'
failures=0
for program in "$@"; do
  if ! symbols=$("$nm" -C "$program" 2>&1); then
    printf 'FAIL: %s: nm failed: %s\n' "$program" "$symbols"
    failures=$((failures + 1))
    continue
  fi
  if ! grep -q 'pc::Machine::Int(' <<<"$symbols"; then
    printf 'FAIL: %s: no symbols of the machine to look through\n' "$program"
    failures=$((failures + 1))
    continue
  fi
  if found=$(grep -E "$doubles" <<<"$symbols"); then
    printf 'FAIL: %s holds test doubles:\n%s\n' "$program" "$(head -5 <<<"$found")"
    failures=$((failures + 1))
  fi
done
if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "no test doubles in $# programs"
