#!/usr/bin/env bash
# pztune and setup in a real terminal (tmux on a private server, every wait
# with a deadline), killed while they show a screen, and resized under them.
#
#   kill_resize_tmux_test.sh PZTUNE SETUP MAKE_SAMPLE_VIEWER CASE
#
# CASE is one of:
#   pztune_signals, setup_signals: SIGTERM, SIGHUP and SIGSEGV while the
#     form (or the menu) is shown; each time the terminal must come back:
#     the tty modes as before, the normal screen, the cursor shown, the
#     keypad modes off, and the program's file untouched;
#   pztune_resize, setup_resize: the terminal made 20x5 and 80x25 again
#     while the screen is up: the program lives on, the screen comes back
#     whole, and the keys typed after it still work.
# Exits 0 when the case passes, 1 when it fails, 77 (skipped) without tmux.
set -u

PZTUNE=$1
SETUP=$2
MAKE_SAMPLE=$3
CASE=$4

TEST_NAME="reliability-$CASE"
# shellcheck source=../../pc/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../../pc/terminal/testing/tmux_lib.sh"
need_tmux
tmux_conf

signal_number() {
  case $1 in TERM) echo 15 ;; HUP) echo 1 ;; SEGV) echo 11 ;; esac
}

# kill_case PROGRAM NAME SHOWN SIGNAL: the program shows SHOWN; SIGNAL ends
# it, with the status of a death by that signal.
kill_case() {
  local program=$1 name=$2 shown=$3 sig=$4
  new_server
  rm -rf "$WORK/run" "$WORK/before" "$WORK/after"
  mkdir -p "$WORK/run"
  "$MAKE_SAMPLE" "$WORK/run/PZ.EXE"
  cp "$WORK/run/PZ.EXE" "$WORK/PZ.ORIG"
  start 80 25 "$(wrapped_in "$WORK/run" "$program")"
  wait_for "$shown" || return
  # Something typed first, so that the program is in the middle of its work:
  # the key taken and shown.
  local before
  before=$(screen)
  T send-keys -t 0 -l 7
  wait_change "$before" || return
  local pid
  pid=$(program_pid "$name") || {
    fail "$name: no process"
    return
  }
  kill "-$sig" "$pid"
  expect_terminal_back "$name SIG$sig" $((128 + $(signal_number "$sig")))
  cmp -s "$WORK/run/PZ.EXE" "$WORK/PZ.ORIG" || fail "$name SIG$sig: PZ.EXE changed"
  local left
  left=$(cd "$WORK/run" && ls)
  expect_eq "$name SIG$sig: files left" "$left" "PZ.EXE"
}

case_pztune_signals() {
  for sig in TERM HUP SEGV; do
    kill_case "$PZTUNE PZ.EXE" pztune "Function keys ==>" "$sig"
  done
}

case_setup_signals() {
  for sig in TERM HUP SEGV; do
    kill_case "$SETUP" setup "Type number and press Enter:" "$sig"
  done
}

# resize_case PROGRAM NAME SHOWN: 20x5 and back while SHOWN is up.
resize_case() {
  local program=$1 name=$2 shown=$3
  rm -rf "$WORK/run"
  mkdir -p "$WORK/run"
  "$MAKE_SAMPLE" "$WORK/run/PZ.EXE"
  cp "$WORK/run/PZ.EXE" "$WORK/PZ.ORIG"
  start 80 25 "$(wrapped_in "$WORK/run" "$program")"
  wait_for "$shown" || return
  wait_still || return
  local whole
  whole=$(screen)
  local cursor
  cursor="$(flag cursor_x),$(flag cursor_y)"
  local pid
  pid=$(program_pid "$name") || {
    fail "$name: no process"
    return
  }
  T resize-window -t 0 -x 20 -y 5
  # The screen does not fit: the front end says so in what room there is.
  wait_for "20x5" || return
  kill -0 "$pid" 2>/dev/null || fail "$name: gone after the resize to 20x5"
  T resize-window -t 0 -x 80 -y 25
  wait_for "$shown" || return
  local deadline=$((SECONDS + 5)) now
  while ((SECONDS < deadline)); do
    now=$(screen)
    [ "$now" == "$whole" ] && break
    sleep 0.05
  done
  if [ "$now" != "$whole" ]; then
    fail "$name: the screen is not redrawn whole after the resize:"
    diff <(echo "$whole") <(echo "$now") | sed 's/^/    | /'
  fi
  expect_eq "$name: cursor after the resize" "$(flag cursor_x),$(flag cursor_y)" "$cursor"
  kill -0 "$pid" 2>/dev/null || fail "$name: gone after the resize back"
}

case_pztune_resize() {
  resize_case "$PZTUNE PZ.EXE" pztune "Function keys ==>" || return
  # Still at work: F10 leaves without writing.
  T send-keys -t 0 F10
  expect_terminal_back "pztune after the resize" 0
  cmp -s "$WORK/run/PZ.EXE" "$WORK/PZ.ORIG" || fail "pztune: PZ.EXE changed"
}

case_setup_resize() {
  resize_case "$SETUP" setup "Type number and press Enter:" || return
  T send-keys -t 0 -l 4
  T send-keys -t 0 Enter
  expect_terminal_back "setup after the resize" 0
  expect_eq "setup: the empty selection" "$(od -An -tx1 "$WORK/run/ZU\$\$ZI.SET" | tr -d ' ')" \
    "000d0a1a"
}

"case_$CASE"
if ((failures > 0)); then
  echo "$CASE: $failures failure(s)"
  exit 1
fi
echo "$CASE: passed"
