#!/usr/bin/env bash
# End-to-end test of the key map in a real X terminal. pckeys runs in
# xterm, urxvt or st under Xvfb, and xdotool types real X key events into
# the terminal's window. The two words that pckeys logs for each key
# (PCKEYS_LOG) are checked against the key map, in that terminal's column.
# Each terminal is configured on its command line (xterm, urxvt) or has no
# configuration (st), so none of the user's X resources count. What the
# front end needs of the terminal (application keypad, modifyOtherKeys,
# Num Lock), it asks for itself. urxvt keeps its default extensions and
# ISO 14755 input, as its users have them.
#
#   xterm_test.sh PCKEYS KEYMAP [xterm|urxvt|st]
#
# Exits 0 if every key arrives as the map says and 1 otherwise. If Xvfb,
# the terminal or xdotool is missing, it exits 77 (skipped), except under
# CI, where that is a failure.
set -u

PCKEYS=$(realpath "$1")
KEYMAP=$2
TERMINAL=${3:-xterm}
case $TERMINAL in
  xterm) column=2 ;;
  urxvt) column=3 ;;
  st) column=4 ;;
  *)
    echo "FAIL: unknown terminal '$TERMINAL'"
    exit 2
    ;;
esac

for tool in Xvfb "$TERMINAL" xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    if [ -n "${CI:-}" ]; then
      echo "FAIL: $tool is not installed (scripts/deps.sh --tests installs it)"
      exit 1
    fi
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

# The programs' screen depends on these variables, and none of the user's
# settings count here.
unset COLORTERM STY NO_COLOR DOSUTILS_PALETTE DOSUTILS_ALTSCREEN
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

# until_ok SECONDS COMMAND...: runs COMMAND until it succeeds, for at most
# SECONDS. A status of 2 from COMMAND ends the wait at once.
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

# The test uses a display of its own: Xvfb picks a free number and writes
# it to fd 3.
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
RUN=(sh -c 'PCKEYS_LOG="$1" "$2"; echo $? >"$3"' sh "$LOG" "$PCKEYS"
  "$WORK/status")
# The user's resource files are not used. The terminals read them from
# HOME and XENVIRONMENT, so both point into the scratch folder.
: >"$WORK/resources"
export HOME=$WORK XENVIRONMENT=$WORK/resources
case $TERMINAL in
  xterm)
    xterm -geometry 80x25 -title pckeys \
      -xrm 'XTerm*termName: xterm-256color' \
      -xrm 'XTerm*metaSendsEscape: true' \
      -xrm 'XTerm*eightBitInput: false' \
      -xrm 'XTerm*modifyOtherKeys: 0' \
      -xrm 'XTerm*numLock: true' \
      -xrm 'XTerm*backarrowKey: false' \
      -xrm 'XTerm*ptyInitialErase: true' \
      -xrm 'XTerm*allowSendEvents: false' \
      -xrm 'XTerm*omitTranslation: fullscreen' \
      -e "${RUN[@]}" >"$WORK/xterm.log" 2>&1 &
    ;;
  urxvt)
    urxvt -geometry 80x25 -title pckeys -tn rxvt-unicode-256color +sb \
      -e "${RUN[@]}" >"$WORK/xterm.log" 2>&1 &
    ;;
  st)
    st -g 80x25 -t pckeys -e "${RUN[@]}" >"$WORK/xterm.log" 2>&1 &
    ;;
esac
XTERM_PID=$!

window_of_xterm() {
  WINDOW=$(xdotool search --pid "$XTERM_PID" 2>/dev/null | head -n 1)
  [ -n "$WINDOW" ] && return 0
  # Stop waiting once xterm has given up.
  kill -0 "$XTERM_PID" 2>/dev/null || { sleep 1; return 2; }
  return 1
}
until_ok 20 window_of_xterm || {
  echo "FAIL: no $TERMINAL window on $DISPLAY:"
  sed 's/^/    | /' "$WORK/xterm.log" "$WORK/xvfb.log"
  exit 1
}
# The window is focused, so that xdotool types through the XTEST extension.
# That gives real key events, which xterm accepts; it ignores synthetic
# ones. The window takes the focus once it is mapped.
focused() {
  xdotool windowfocus "$WINDOW" >/dev/null 2>&1
  [ "$(xdotool getwindowfocus 2>/dev/null)" == "$WINDOW" ]
}
until_ok 20 focused || {
  echo "FAIL: the $TERMINAL window does not take the focus"
  exit 1
}

lines() { if [ -e "$LOG" ]; then wc -l <"$LOG"; else echo 0; fi; }
has_lines() { (($(lines) >= $1)); }
# Prints the two words of log line n.
words_at() { sed -n "$1p" "$LOG" | cut -d ' ' -f 1,2; }
xdo() { xdotool "$@" 2>/dev/null; }

# The test manages Num Lock itself. xdotool switches Num Lock to type a
# keysym that needs it (KP_1) and does not always switch it back, so the
# number of keypad keys typed so far (the wait for pckeys below types them
# until one arrives) would decide what the next ones give. Here xdotool
# types only keysyms that need no lock, and the Num Lock key itself is
# typed to set the lock as a key needs it. NUM_LOCK holds the lock's
# state.
NUM_LOCK=off
set_num_lock() {
  [ "$NUM_LOCK" == "$1" ] && return
  xdo key --window "$WINDOW" Num_Lock
  NUM_LOCK=$1
}
# Maps each keypad keysym of the map to the keysym of the same key without
# Num Lock. The key is then typed with Num Lock on, the state that the
# map's keysym asks for.
declare -A pad_key=(
  [KP_0]=KP_Insert [KP_1]=KP_End [KP_2]=KP_Down [KP_3]=KP_Next
  [KP_4]=KP_Left [KP_5]=KP_Begin [KP_6]=KP_Right [KP_7]=KP_Home
  [KP_8]=KP_Up [KP_9]=KP_Prior [KP_Decimal]=KP_Delete
)
# The keypad's operators need no lock, but urxvt sends them as the main
# keyboard's keys while Num Lock is on, so they are typed with it off.
pad_lock_off=" KP_Insert KP_End KP_Down KP_Next KP_Left KP_Begin KP_Right KP_Home KP_Up KP_Prior KP_Delete KP_Multiply KP_Add KP_Subtract KP_Divide KP_Enter "
declare -A modifier_key=([ctrl]=Control_L [alt]=Alt_L [shift]=Shift_L)
# typed KEYS: types a key of the map, as xdotool names it (with modifiers
# joined by +). The keypad's keys are typed with the modifiers held down
# around them, so that xdotool has no level to reach by switching a lock.
typed() {
  local key=${1##*+} mods=() mod
  [ "$key" != "$1" ] && IFS=+ read -ra mods <<<"${1%+*}"
  if [ -n "${pad_key[$key]:-}" ]; then
    set_num_lock on
    key=${pad_key[$key]}
  elif [[ $pad_lock_off == *" $key "* ]]; then
    set_num_lock off
  elif [[ $key != KP_* ]]; then
    xdo key --window "$WINDOW" "$1"
    return
  fi
  for mod in "${mods[@]}"; do xdo keydown --window "$WINDOW" "${modifier_key[$mod]}"; done
  xdo key --window "$WINDOW" "$key"
  for mod in "${mods[@]}"; do xdo keyup --window "$WINDOW" "${modifier_key[$mod]}"; done
}

# The keypad answers in application mode once pckeys has taken the
# terminal; until then, its keys arrive as the shell's. A keypad key is
# typed until it arrives as the keypad's key, which also proves that Num
# Lock does not turn the application keypad off. xterm reports its
# keypad's 1 with Num Lock. urxvt and st send the keypad's Up as its
# position, which the PC's Num Lock (off) makes the keypad's Up, not the
# grey one. If the keypad's 1 arrives as End, the lock is off where the
# test took it to be on.
ready() {
  local n
  n=$(lines)
  if [ "$TERMINAL" == xterm ]; then typed KP_1; else typed KP_Up; fi
  until_ok 5 has_lines $((n + 1)) || return 1
  case $(words_at $((n + 1))) in
    "4F31 4F31" | "4800 4800") return 0 ;;
    4F00* | 4FE0*) NUM_LOCK=off ;;
  esac
  return 1
}
until_ok 20 ready || {
  fail "pckeys did not take the terminal; it logged:"
  sed 's/^/    | /' "$LOG" 2>/dev/null
  exit 1
}

# Then every key of the map that xdotool can type is typed, a batch at a
# time. An Esc is typed alone, since a key right after it would make it
# Alt. A key that gives no word logs no line; the lines of the keys after
# it, and of the Esc keys at the end, show that it gave none.
first_key=$(($(lines) + 1))
declare -a want=() what=() expected=()
check_batch() {
  local first=$(($(lines) + 1)) i k
  for k in "${what[@]}"; do typed "$k"; done
  if ! until_ok 10 has_lines $((first + ${#want[@]} - 1)); then
    fail "after the keys ${what[*]} only these came:"
    tail -n +"$first" "$LOG" | sed 's/^/    | /'
    return 1
  fi
  for i in "${!want[@]}"; do
    local got
    got=$(words_at $((first + i)))
    [ "$got" == "${want[$i]}" ] ||
      fail "xdotool key ${what[$i]}: got '$got', expected '${want[$i]}'"
  done
  want=()
  what=()
}
count=0
while IFS=$'\t' read -r -a row; do
  how=${row[0]:-}
  case $how in '' | \#*) continue ;; esac
  xkeys=${row[$column]} extended=${row[5]} standard=${row[6]}
  # A = in another terminal's column means the key as xterm's column names
  # it.
  [ "$xkeys" == = ] && xkeys=${row[2]}
  [ "$xkeys" == - ] && continue
  [ "$how" == esc ] && { check_batch || exit 1; }
  what+=("$xkeys")
  if [ "$how" == two ]; then
    # The key arrives as an Esc, then the row's key.
    want+=("011B 011B")
    expected+=("011B 011B")
  fi
  if [ "$extended" != none ]; then
    want+=("$extended $standard")
    expected+=("$extended $standard")
  fi
  count=$((count + 1))
  if [ "$how" == esc ] || ((${#want[@]} >= 16)); then check_batch || exit 1; fi
done <"$KEYMAP"
check_batch || exit 1

# Esc twice ends pckeys with status 0. The log holds the keys of the map
# and the two Esc keys, and no more.
n=$(lines)
typed Escape
until_ok 5 has_lines $((n + 1))
typed Escape
until_ok 10 test -s "$WORK/status" || fail "pckeys did not end"
expected+=("011B 011B" "011B 011B")
got=$(tail -n +"$first_key" "$LOG" | cut -d ' ' -f 1,2)
want_log=$(printf '%s\n' "${expected[@]}")
[ "$got" == "$want_log" ] ||
  fail "the log differs from the key map (- expected, + logged):
$(diff <(echo "$want_log") <(echo "$got") | sed 's/^/    | /')"
[ "$(cat "$WORK/status" 2>/dev/null)" == 0 ] ||
  fail "pckeys ended with status $(cat "$WORK/status" 2>/dev/null)"

if ((failures > 0)); then
  echo "$TERMINAL key map: $failures failure(s)"
  exit 1
fi
echo "$TERMINAL key map: $count keys passed"
