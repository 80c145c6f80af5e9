#!/usr/bin/env bash
# Tests how pztune, setup and pckeys handle failed writes to their standard
# streams.
#
# Usage: write_error_test.sh PZTUNE SETUP PCKEYS MAKE_SAMPLE_VIEWER
#
# The arguments are the built programs and the sample file generator. The
# script needs /dev/full and exits with status 77 (skipped) without it.
#
# The script runs each non-interactive mode of the three programs with
# standard output on /dev/full, where every write fails with ENOSPC. A few
# modes also write into a pipe whose reader has gone (EPIPE) or to a closed
# standard output. The script checks the exact standard error, the status
# and the files afterwards. A mode whose output is lost must print
# "PROGRAM: write error: No space left on device" and end with status 2. A
# mode that writes nothing to standard output must end as it always does.
set -uo pipefail
# shellcheck source=../../host/testing/byte_changes.sh
source "$(dirname "$0")/../../host/testing/byte_changes.sh"
pztune=$(realpath "$1") setup=$(realpath "$2") pckeys=$(realpath "$3")
make_sample=$(realpath "$4")
[ -w /dev/full ] || { echo "no /dev/full: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  got:      %q\n  expected: %q\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

"$make_sample" PZ.EXE >/dev/null || exit 1
cp PZ.EXE PZ.ORIG
printf '%s\r\n' '9600 ; Line Speed (Baud Rate) to be used?' \
  'Y ; Block Mode? (Y=Block N=Character)' 'Y ; Half-Duplex? (Y=Half-Duplex N=Full-Duplex)' \
  '1 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)' '1 ; Stop Bits? (1 or 2)' \
  'Y ; Automatic New Line? (Y=Yes N=No)' 'Y ; Automatic Line Feed? (Y=Yes N=No)' \
  'Y ; Carriage Return? (Y=CR N=CR-LF)' 'N ; Null Suppress? (Y=Yes N=No)' \
  '4 ; Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)' \
  'Y ; Scrolling? (Y=Yes N=No)' '0 ; Prompt Character from Host? (0=none)' \
  'N ; START/STOP (XON/XOFF) enabled? (Y=Yes N=No)' \
  'N ; Would you like to change any of the above entries?' \
  'N ; Do you wish to modify any key definitions? (Y=Yes N=No)' \
  'NUL ; To save specification values enter filename' '' '' >HOST.SPC
printf '\032' >>HOST.SPC
sed 's/^1 ; Parity/5 ; Parity/' HOST.SPC >BAD.SPC

full='write error: No space left on device'
# case_ STATUS STDERR ARGS... runs the program and its arguments with an
# empty standard input and standard output on /dev/full, and checks the
# status and standard error.
case_() {
  local status=$1 err=$2
  shift 2
  "$@" </dev/null >/dev/full 2>"$work/err"
  local got=$?
  expect_eq "$(basename "$1") ${*:2} >/dev/full" "$got|$(cat "$work/err")" "$status|$err"
}

case_ 2 "pztune: $full" "$pztune" --show
case_ 2 "pztune: $full" "$pztune" --show PZ.EXE
case_ 2 "pztune: $full" "$pztune" --help
case_ 2 "pztune: $full" "$pztune" --version
case_ 2 "pztune: $full" "$pztune" '?'
# In the --show mode, the usage text follows the message on standard error,
# and nothing is written to standard output. --set without an entry is
# also refused on standard error only.
usage=$("$pztune" '?' </dev/null)
case_ 1 $'\nParameter error, program MISSING.EXE not found.\n'"$usage" \
  "$pztune" --show MISSING.EXE
case_ 1 $'pztune: --set needs NAME=VALUE entries\nTry \'pztune --help\' for more information.' \
  "$pztune" --set
# --set writes only to standard error, so its run is unchanged.
case_ 0 $'\nProgram has been updated.' "$pztune" --set Help=F2 Page/Half=F1
expect_eq "--set wrote its two bytes" \
  "$(byte_changes PZ.ORIG PZ.EXE)" $'23478 1 2\n23485 2 1'
case_ 1 "pztune: Top=F2: F2 is also the key of Help" "$pztune" --set Top=F2
case_ 2 "setup: $full" "$setup" --help
case_ 2 "setup: $full" "$setup" --version
case_ 2 "setup: $full" "$setup" --check HOST.SPC
# The report of a bad file is lost too, so the status is 2 and not the 1 of
# a bad file.
case_ 2 "setup: $full" "$setup" --check BAD.SPC MISSING.SPC
case_ 1 $'setup: unknown option \'-x\'\nTry \'setup --help\' for more information.' \
  "$setup" -x
case_ 2 "pckeys: $full" "$pckeys" --help
case_ 2 "pckeys: $full" "$pckeys" --version

# When setup's dialogue reads from a pipe, it writes its console lines to
# standard output. Exit still writes the empty selection, and setup reports
# the lost lines.
printf '4\n' | "$setup" >/dev/full 2>"$work/err"
expect_eq "setup, Exit piped, >/dev/full" "$?|$(cat "$work/err")" "2|setup: $full"
expect_eq "the empty selection" "$(od -An -tx1 'ZU$$ZI.SET')" " 00 0d 0a 1a"

# With standard error on /dev/full, only the messages are lost.
cp PZ.ORIG PZ.EXE
"$pztune" --set Help=F2 Page/Half=F1 </dev/null >"$work/out" 2>/dev/full
expect_eq "--set 2>/dev/full" "$?|$(cat "$work/out")" "0|"
expect_eq "--set 2>/dev/full wrote its two bytes" \
  "$(byte_changes PZ.ORIG PZ.EXE)" $'23478 1 2\n23485 2 1'

# When the reader of a pipe has gone, the write fails with EPIPE instead of
# ending the program by SIGPIPE, and it is reported like any failed write.
pipe_case() {  # pipe_case STATUS STDERR ARGS...
  local status=$1 err=$2 w
  shift 2
  exec {w}> >(:)
  wait $!
  "$@" </dev/null >&"$w" 2>"$work/err"
  local got=$?
  exec {w}>&-
  expect_eq "$(basename "$1") ${*:2} into a closed pipe" "$got|$(cat "$work/err")" "$status|$err"
}
broken='write error: Broken pipe'
pipe_case 2 "pztune: $broken" "$pztune" --show PZ.ORIG
pipe_case 2 "setup: $broken" "$setup" --check HOST.SPC
pipe_case 2 "pckeys: $broken" "$pckeys" --version

# When the shell has closed standard output (>&-), a write there fails with
# EBADF in every mode, and the programs report it as coreutils' programs
# do. --set, which writes nothing there, is unchanged.
closed_case() {  # closed_case STATUS STDERR ARGS...
  local status=$1 err=$2
  shift 2
  "$@" </dev/null >&- 2>"$work/err"
  local got=$?
  expect_eq "$(basename "$1") ${*:2} >&-" "$got|$(cat "$work/err")" "$status|$err"
}
closed='write error: Bad file descriptor'
closed_case 2 "pztune: $closed" "$pztune" --show PZ.ORIG
closed_case 2 "pztune: $closed" "$pztune" --help
closed_case 2 "pztune: $closed" "$pztune" --version
closed_case 2 "setup: $closed" "$setup" --check HOST.SPC
closed_case 2 "setup: $closed" "$setup" --check BAD.SPC
closed_case 2 "setup: $closed" "$setup" --show HOST.SPC
closed_case 2 "setup: $closed" "$setup" --help
closed_case 2 "setup: $closed" "$setup" --version
closed_case 2 "pckeys: $closed" "$pckeys" --help
cp PZ.ORIG PZ.EXE
closed_case 0 $'\nProgram has been updated.' "$pztune" --set Help=F2 Page/Half=F1
expect_eq "--set >&- wrote its two bytes" \
  "$(cmp -l PZ.ORIG PZ.EXE | awk '{ print $1, $2, $3 }')" $'23478 1 2\n23485 2 1'

# The same modes work as usual when their output goes to a file.
"$pztune" --show PZ.ORIG >shown 2>"$work/err"
expect_eq "--show into a file" "$?|$(wc -l <shown)|$(cat "$work/err")" "0|16|"
"$setup" --check HOST.SPC >report 2>"$work/err"
expect_eq "--check into a file" "$?|$(cat report)|$(cat "$work/err")" \
  "0|HOST.SPC: 9600 baud, block mode, 0 key definitions|"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "write errors: all checks passed"
