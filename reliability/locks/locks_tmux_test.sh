#!/usr/bin/env bash
# Tests how PZTUNE's F2 and setup's save wait for another program's lock in
# a real terminal (tmux), as a user sees it.
#
# Usage: locks_tmux_test.sh PZTUNE SETUP MAKE_SAMPLE_VIEWER LOCK_HOLDER CASE
#
# The arguments are the built programs and the lock holder (CTest passes
# them), and CASE is one of the cases below. The script needs tmux and
# exits with status 77 (skipped) without it.
#   f2_gives_up               The wait is shown on the screen, and F10 gives
#                             up the update. Nothing is written, no message
#                             is shown, and the status is 0.
#   f2_times_out              With --lock-wait=1, "Error re-writing program
#                             PZ.EXE." appears after a second, and nothing is
#                             written.
#   f2_stopped_and_continued  SIGTSTP arrives during the wait, then fg. The
#                             screen comes back at once, and when the holder
#                             lets go, the update is written.
#   setup_save_waits          setup's save says that it waits. Ctrl-C, which
#                             is setup's Ctrl-Break, gives up the wait, and
#                             setup asks for the name again.
set -uo pipefail
PZTUNE=$(realpath "$1")
SETUP=$(realpath "$2")
MAKE_SAMPLE=$(realpath "$3")
HOLDER=$(realpath "$4")
CASE=$5

TEST_NAME="locks-tmux-$CASE"
# shellcheck source=../../host/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../../host/terminal/testing/tmux_lib.sh"
need_tmux
tmux_conf
cd "$WORK" || exit 1

HOLDER_PID=
hold() {  # hold FILE: until "held"
  rm -f "$WORK/held"
  "$HOLDER" "$1" </dev/null >"$WORK/held" 2>&1 &
  HOLDER_PID=$!
  wait_file "$WORK/held"
}
release() {
  [ -n "$HOLDER_PID" ] || return 0
  kill "$HOLDER_PID" 2>/dev/null
  wait "$HOLDER_PID" 2>/dev/null
  HOLDER_PID=
}
trap 'release; cleanup' EXIT

"$MAKE_SAMPLE" PZ.ORIG >/dev/null || exit 1
cp PZ.ORIG PZ.EXE
changes() { cmp -l PZ.ORIG PZ.EXE | awk '{ print $1, $2, $3 }'; }
swapped=$'23478 1 2\n23485 2 1'

# The text that F2 shows in place of the form while it waits.
waiting=$'Program PZ.EXE is locked by another program. Waiting...\nPress F10 to give up the update.'

# Opens the form, swaps its first two key numbers and presses F2 while the
# holder has the file locked.
form_then_f2() {  # form_then_f2 PZTUNE_ARGUMENTS...
  hold PZ.EXE
  start 80 25 "$(wrapped_in "$WORK" "$PZTUNE $*")"
  wait_for "F10 Quit" || return 1
  T send-keys -t 0 2 Tab 1
  wait_for "F2" || return 1
  T send-keys -t 0 F2
  wait_screen "the wait" "$waiting"
}

case_f2_gives_up() {
  form_then_f2 PZ.EXE || return
  T send-keys -t 0 F10
  expect_terminal_back "F10 during the wait" 0
  screen | grep -qE "updated|re-writing" && fail "a message after F10: $(screen)"
  expect_eq "the file" "$(changes)" ""
}

case_f2_times_out() {
  form_then_f2 --lock-wait=1 PZ.EXE || return
  expect_terminal_back "the wait timed out" 0
  wait_for "Error re-writing program PZ.EXE."
  expect_eq "the file" "$(changes)" ""
}

case_f2_stopped_and_continued() {
  hold PZ.EXE
  start 80 25 "$(interactive_shell "$WORK")"
  wait_for '$' || return
  T send-keys -t 0 "$PZTUNE --lock-wait=120 PZ.EXE" Enter
  wait_for "F10 Quit" || return
  T send-keys -t 0 2 Tab 1
  T send-keys -t 0 F2
  wait_screen "the wait" "$waiting" || return
  # Here Ctrl-Z is a key of the PC, so the stop is sent with the shell's
  # kill.
  kill -TSTP "$(program_pid "$(basename "$PZTUNE")")"
  wait_for "Stopped" || return
  expect_eq "stopped: the normal screen" "$(flag alternate_on)" 0
  T send-keys -t 0 "fg" Enter
  # The screen comes back at once: the program redraws without waiting for
  # a key.
  wait_screen "continued" "$waiting" || return
  expect_eq "the file while the holder has it" "$(changes)" ""
  release
  wait_for "Program has been updated." || return
  expect_eq "the file" "$(changes)" "$swapped"
}

case_setup_save_waits() {
  # Every value except the file name is fixed, so Modify goes straight to
  # the save.
  {
    printf '%s\r\n' '300 * Line Speed (Baud Rate) to be used?' \
      'N * Block Mode? (Y=Block N=Character)' \
      'Y * Half-Duplex? (Y=Half-Duplex N=Full-Duplex)' \
      '2 * Parity? (1=Odd 2=Even 3=Mark 4=Space)' '1 * Stop Bits? (1 or 2)' \
      'Y * Automatic New Line? (Y=Yes N=No)' \
      'N * Automatic Line Feed? (Y=Yes N=No)' \
      'Y * Carriage Return? (Y=CR N=CR-LF)' 'Y * Null Suppress? (Y=Yes N=No)' \
      '2 * Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)' \
      'Y * Scrolling? (Y=Yes N=No)' '0 * Prompt Character from Host? (0=none)' \
      'N * START/STOP (XON/XOFF) enabled? (Y=Yes N=No)' \
      'N * Would you like to change any of the above entries?' \
      'N * Do you wish to modify any key definitions? (Y=Yes N=No)' \
      'NUL ; To save specification values enter filename' '' ''
    printf '\032'
  } >A.SPC
  cp A.SPC A.ORIG
  hold A.SPC
  start 80 25 "$(wrapped_in "$WORK" "$SETUP")"
  wait_for "Type number and press Enter:" || return
  T send-keys -t 0 2 Enter
  wait_for "Enter filename" || return
  T send-keys -t 0 A.SPC Enter
  wait_for "To save specification values" || return
  T send-keys -t 0 A.SPC Enter
  wait_for "Erase the old file?" || return
  T send-keys -t 0 Y Enter
  wait_for "The file is locked by another program. Waiting..." || return
  T send-keys -t 0 C-c
  # After the wait is given up, setup asks for the name again, right after
  # the line of the wait.
  local deadline=$((SECONDS + 10))
  until screen | grep -A3 -F "Waiting..." | grep -qF "To save specification values"; do
    if ((SECONDS >= deadline)); then
      fail "no save prompt after Ctrl-C:"
      screen | sed 's/^/    | /'
      return
    fi
    sleep 0.05
  done
  T send-keys -t 0 Enter
  wait_for "Type number and press Enter:" || return
  T send-keys -t 0 4 Enter
  expect_terminal_back "setup" 0
  cmp -s A.SPC A.ORIG || fail "A.SPC changed"
  expect_eq "new files left" "$(find . -name '*~????????' | wc -l)" 0
}

run_case "$CASE" tmux
