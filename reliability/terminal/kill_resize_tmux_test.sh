#!/usr/bin/env bash
# Runs pztune and setup in a real terminal, kills them while they show a
# screen, and resizes the terminal under them. The terminal is tmux on a
# private server, and every wait has a deadline.
#
# Usage: kill_resize_tmux_test.sh PZTUNE SETUP MAKE_SAMPLE_VIEWER CASE
#
# The script needs tmux and the helpers of
# host/terminal/testing/tmux_lib.sh. CASE is one of:
#   pztune_signals, setup_signals: Sends every signal whose default action
#     ends a process while the form (or the menu) is shown. Each time, the
#     terminal must be restored: the tty modes as before, the normal
#     screen, the cursor shown and the keypad modes off. The status must be
#     that of a death by the signal, and the program's file must be
#     untouched. setup survives SIGINT and SIGQUIT, which its own Ctrl-Break
#     handler catches. SIGTSTP stops either program and gives the terminal
#     back until SIGCONT.
#   pztune_resize, setup_resize: Makes the terminal 20x5 and then 80x25
#     again while the screen is shown. The program must keep running, the
#     whole screen must come back, and the keys typed afterwards must still
#     work.
# Exits with 0 when the case passes, 1 when it fails, 2 for an unknown case,
# and 77 (skipped) without tmux.
set -u

PZTUNE=$1
SETUP=$2
MAKE_SAMPLE=$3
CASE=$4

TEST_NAME="reliability-$CASE"
# shellcheck source=../../host/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../../host/terminal/testing/tmux_lib.sh"
tmux_conf

signal_number() { kill -l "$1"; }

# Every signal whose default action ends a process.
ENDING_SIGNALS="HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM
  TERM STKFLT XCPU XFSZ VTALRM PROF IO PWR SYS RTMIN RTMAX"

# kill_case PROGRAM NAME SHOWN SIGNAL checks that SIGNAL, sent while the
# program shows SHOWN, ends it with the status of a death by that signal.
kill_case() {
  local program=$1 name=$2 shown=$3 sig=$4
  signalled "$program" "$name" "$shown" "$sig" || return
  expect_terminal_back "$name SIG$sig" $((128 + $(signal_number "$sig")))
  expect_untouched "$name SIG$sig" PZ.EXE
}

# live_case PROGRAM NAME SHOWN LEFT SIGNAL KEYS... checks that the program
# survives SIGNAL, then ends with status 0 on KEYS and leaves the files
# LEFT.
live_case() {
  local program=$1 name=$2 shown=$3 left=$4 sig=$5
  shift 5
  signalled "$program" "$name" "$shown" "$sig" || return
  T send-keys -t 0 "$@"
  expect_terminal_back "$name SIG$sig, then $*" 0
  expect_untouched "$name SIG$sig" "$left"
}

# stop_case PROGRAM NAME SHOWN LEFT KEYS... runs the program in an
# interactive shell with job control, which leaves the tty modes alone. It
# checks that SIGTSTP stops the program and gives the terminal back, that
# fg resumes the program, and that KEYS end it and leave the files LEFT.
stop_case() {
  local program=$1 name=$2 shown=$3 left=$4
  shift 4
  fresh_run
  start 80 25 "cd $WORK/run; env PS1='$ ' sh -i"
  wait_for '$' || return
  T send-keys -t 0 "stty -g >$WORK/before; $program" Enter
  wait_for "$shown" || return
  local before
  before=$(screen)
  T send-keys -t 0 -l 7
  wait_change "$before" || return
  pid=$(program_pid "$name") || {
    fail "$name: no process"
    return
  }
  kill -TSTP "$pid"
  local deadline=$((SECONDS + 10))
  until [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" == T ]; do
    if ((SECONDS >= deadline)); then
      fail "$name SIGTSTP: not stopped"
      return
    fi
    sleep 0.05
  done
  expect_eq "$name stopped: normal screen" "$(flag alternate_on)" 0
  expect_eq "$name stopped: cursor shown" "$(flag cursor_flag)" 1
  expect_eq "$name stopped: application keypad" "$(flag keypad_flag)" 0
  expect_eq "$name stopped: application cursor keys" "$(flag keypad_cursor_flag)" 0
  expect_eq "$name stopped: tty modes" "$(stty -g -F "$(flag pane_tty)")" "$(cat "$WORK/before")"
  T send-keys -t 0 fg Enter
  wait_for "$shown" || return
  expect_eq "$name after fg: alternate screen" "$(flag alternate_on)" 1
  T send-keys -t 0 "$@"
  wait_last_prompt || return
  T send-keys -t 0 "echo EXIT=\$?; stty -g >$WORK/after" Enter
  expect_terminal_back "$name SIGTSTP, fg, then $*" 0
  expect_untouched "$name SIGTSTP" "$left"
}

# Waits until the last line that is not empty is the shell's prompt.
wait_last_prompt() {
  local deadline=$((SECONDS + 10))
  until [ "$(screen | grep -v '^ *$' | tail -n 1)" == '$' ]; do
    if ((SECONDS >= deadline)); then
      fail "no shell prompt; the screen:"
      screen | sed 's/^/    | /'
      return 1
    fi
    sleep 0.05
  done
}

# Starts a fresh server and makes a fresh folder with the sample viewer
# file.
fresh_run() {
  new_server
  rm -rf "$WORK/run" "$WORK/before" "$WORK/after"
  mkdir -p "$WORK/run"
  "$MAKE_SAMPLE" "$WORK/run/PZ.EXE"
  cp "$WORK/run/PZ.EXE" "$WORK/PZ.ORIG"
}

# expect_untouched WHAT LEFT checks that PZ.EXE is unchanged and that its
# folder holds exactly the files LEFT. After an exit, these include setup's
# empty selection.
expect_untouched() {
  cmp -s "$WORK/run/PZ.EXE" "$WORK/PZ.ORIG" || fail "$1: PZ.EXE changed"
  local left
  left=$(cd "$WORK/run" && ls | tr '\n' ' ')
  expect_eq "$1: files left" "$left" "$2 "
  if [ -e "$WORK/run/ZU\$\$ZI.SET" ]; then
    expect_eq "$1: the empty selection" \
      "$(od -An -tx1 "$WORK/run/ZU\$\$ZI.SET" | tr -d ' ')" "000d0a1a"
  fi
}

# signalled PROGRAM NAME SHOWN SIGNAL starts the program and sends it SIGNAL
# once it shows SHOWN and has taken a key. It leaves the process id in
# $pid.
signalled() {
  local program=$1 name=$2 shown=$3 sig=$4
  fresh_run
  start 80 25 "$(wrapped_in "$WORK/run" "$program")"
  wait_for "$shown" || return
  # Type something first, so that the program is in the middle of its work:
  # it has taken the key and shown it.
  local before
  before=$(screen)
  T send-keys -t 0 -l 7
  wait_change "$before" || return
  pid=$(program_pid "$name") || {
    fail "$name: no process"
    return 1
  }
  kill "-$sig" "$pid"
}

case_pztune_signals() {
  local sig
  for sig in $ENDING_SIGNALS; do
    kill_case "$PZTUNE PZ.EXE" pztune "Function keys ==>" "$sig"
  done
  stop_case "$PZTUNE PZ.EXE" pztune "Function keys ==>" PZ.EXE F10
}

case_setup_signals() {
  local sig menu="Type number and press Enter:" left='PZ.EXE ZU$$ZI.SET'
  for sig in $ENDING_SIGNALS; do
    case $sig in
      # setup's own Ctrl-Break handler catches these and does nothing.
      INT | QUIT) live_case "$SETUP" setup "$menu" "$left" "$sig" BSpace 4 Enter ;;
      *) kill_case "$SETUP" setup "$menu" "$sig" ;;
    esac
  done
  stop_case "$SETUP" setup "$menu" "$left" BSpace 4 Enter
}

# resize_case PROGRAM NAME SHOWN resizes the terminal to 20x5 and back while
# the program shows SHOWN.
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
  # The screen does not fit, and the front end says so in the space that
  # there is.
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
  # The program still works: F10 leaves without writing.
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

run_case "$CASE" tmux
