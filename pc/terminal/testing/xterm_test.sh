#!/usr/bin/env bash
# End-to-end test of the key map in a real X terminal: pckeys runs in xterm
# under Xvfb, xdotool types real X key events into xterm's window, and each
# key word that pckeys logs (PCKEYS_LOG) is checked against the key map.
# xterm is configured on its command line, so no X resources of the user
# count; what the front end asks of it (application keypad, modifyOtherKeys,
# Num Lock) it asks itself.
#
#   xterm_test.sh PCKEYS KEYMAP
#
# Exits 0 when every key arrives as the map says, 1 otherwise, 77 (skipped)
# when Xvfb, xterm or xdotool is missing, except under CI, where that fails.
set -u

PCKEYS=$(realpath "$1")
KEYMAP=$2

for tool in Xvfb xterm xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    if [ -n "${CI:-}" ]; then
      echo "FAIL: $tool is not installed (scripts/deps.sh --tests installs it)"
      exit 1
    fi
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

WORK=$(mktemp -d)
XVFB_PID=
XTERM_PID=
cleanup() {
  [ -n "$XTERM_PID" ] && kill "$XTERM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# until SECONDS COMMAND...: runs COMMAND until it succeeds, at most
# SECONDS; a status of 2 from COMMAND ends the wait at once.
until_ok() {
  local deadline=$((SECONDS + $1)) status
  shift
  while true; do
    "$@"
    status=$?
    ((status == 0)) && return 0
    ((status == 2 || SECONDS >= deadline)) && return 1
    sleep 0.05
  done
}

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" \
  >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
until_ok 20 test -s "$WORK/display" || {
  echo "FAIL: Xvfb did not start:"
  sed 's/^/    | /' "$WORK/xvfb.log"
  exit 1
}
export DISPLAY=":$(head -n 1 "$WORK/display")"
answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
until_ok 20 answers || {
  echo "FAIL: the X server on $DISPLAY does not answer:"
  sed 's/^/    | /' "$WORK/xvfb.log"
  exit 1
}

LOG=$WORK/keys
xterm -geometry 80x25 -title pckeys \
  -xrm 'XTerm*termName: xterm-256color' \
  -xrm 'XTerm*metaSendsEscape: true' \
  -xrm 'XTerm*eightBitInput: false' \
  -xrm 'XTerm*modifyOtherKeys: 0' \
  -xrm 'XTerm*numLock: true' \
  -xrm 'XTerm*backarrowKey: false' \
  -xrm 'XTerm*ptyInitialErase: true' \
  -xrm 'XTerm*allowSendEvents: false' \
  -e sh -c 'PCKEYS_LOG="$1" "$2"; echo $? >"$3"' sh "$LOG" "$PCKEYS" \
  "$WORK/status" >"$WORK/xterm.log" 2>&1 &
XTERM_PID=$!

window_of_xterm() {
  WINDOW=$(xdotool search --pid "$XTERM_PID" 2>/dev/null | head -n 1)
  [ -n "$WINDOW" ] && return 0
  # Stop waiting once xterm has given up.
  kill -0 "$XTERM_PID" 2>/dev/null || { sleep 1; return 2; }
  return 1
}
until_ok 20 window_of_xterm || {
  echo "FAIL: no xterm window on $DISPLAY:"
  sed 's/^/    | /' "$WORK/xterm.log" "$WORK/xvfb.log"
  exit 1
}
# Focused, so that xdotool types through the XTEST extension: real key
# events, which xterm takes (synthetic ones it ignores). The window takes
# the focus once it is mapped.
focused() {
  xdotool windowfocus "$WINDOW" >/dev/null 2>&1
  [ "$(xdotool getwindowfocus 2>/dev/null)" == "$WINDOW" ]
}
until_ok 20 focused || {
  echo "FAIL: the xterm window does not take the focus"
  exit 1
}

lines() { if [ -e "$LOG" ]; then wc -l <"$LOG"; else echo 0; fi; }
has_lines() { (($(lines) >= $1)); }
typed() { xdotool key --window "$WINDOW" "$@" 2>/dev/null; }

# The keypad answers in application mode once pckeys has taken the
# terminal; until then keypad 1 arrives as the digit. Typed until it
# arrives as the keypad's key, which also proves Num Lock does not turn the
# application keypad off.
ready() {
  local n
  n=$(lines)
  typed KP_1
  until_ok 5 has_lines $((n + 1)) || return 1
  [ "$(tail -n 1 "$LOG")" == 4F31 ]
}
until_ok 20 ready || {
  fail "pckeys did not take the terminal; it logged:"
  sed 's/^/    | /' "$LOG" 2>/dev/null
  exit 1
}

# Then every key of the map that xdotool can type, a batch at a time; an
# Esc alone, since a key right after it would make it Alt.
declare -a want=() what=()
check_batch() {
  ((${#want[@]} > 0)) || return 0
  local first=$(($(lines) + 1)) i
  typed "${what[@]}"
  if ! until_ok 10 has_lines $((first + ${#want[@]} - 1)); then
    fail "after the keys ${what[*]} only these words came:"
    tail -n +"$first" "$LOG" | sed 's/^/    | /'
    return 1
  fi
  for i in "${!want[@]}"; do
    local got
    got=$(sed -n "$((first + i))p" "$LOG")
    [ "$got" == "${want[$i]}" ] ||
      fail "xdotool key ${what[$i]}: got ${got}h, expected ${want[$i]}h"
  done
  want=()
  what=()
}
count=0
while IFS=$'\t' read -r how _ xkeys word _; do
  case $how in '' | \#*) continue ;; esac
  [ "$xkeys" == - ] && continue
  [ "$how" == esc ] && { check_batch || exit 1; }
  what+=("$xkeys")
  want+=("$word")
  count=$((count + 1))
  if [ "$how" == esc ] || ((${#want[@]} >= 16)); then check_batch || exit 1; fi
done <"$KEYMAP"
check_batch || exit 1

# Esc twice ends pckeys, with status 0.
n=$(lines)
typed Escape
until_ok 5 has_lines $((n + 1))
typed Escape
until_ok 10 test -s "$WORK/status" || fail "pckeys did not end"
[ "$(cat "$WORK/status" 2>/dev/null)" == 0 ] ||
  fail "pckeys ended with status $(cat "$WORK/status" 2>/dev/null)"

if ((failures > 0)); then
  echo "xterm key map: $failures failure(s)"
  exit 1
fi
echo "xterm key map: $count keys passed"
