#!/usr/bin/env bash
# F2 and setup's save waiting for another program's lock, in a real
# terminal (tmux), as a user meets it:
#   f2_gives_up               the wait is on the screen; F10 gives the update
#                             up: nothing written, nothing said, status 0
#   f2_times_out              --lock-wait=1: "Error re-writing program
#                             PZ.EXE." after a second, nothing written
#   f2_stopped_and_continued  SIGTSTP during the wait and fg: the screen is
#                             back at once; when the holder lets go, the
#                             update is written
#   setup_save_waits          setup's save says it waits; Ctrl-C (its
#                             Ctrl-Break) gives the wait up and asks for the
#                             name again
# usage: locks_tmux_test.sh PZTUNE SETUP MAKE_SAMPLE_VIEWER LOCK_HOLDER CASE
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

# What F2 shows while it waits, in place of the form.
waiting=$'Program PZ.EXE is locked by another program. Waiting...\nPress F10 to give up the update.'

# The form, its first two key numbers swapped, then F2 while the holder
# has the file.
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
  # Ctrl-Z is a key of the PC here: the stop comes from the shell's kill.
  kill -TSTP "$(program_pid "$(basename "$PZTUNE")")"
  wait_for "Stopped" || return
  expect_eq "stopped: the normal screen" "$(flag alternate_on)" 0
  T send-keys -t 0 "fg" Enter
  # Back at once: the program is not waiting for a key, it redraws.
  wait_screen "continued" "$waiting" || return
  expect_eq "the file while the holder has it" "$(changes)" ""
  release
  wait_for "Program has been updated." || return
  expect_eq "the file" "$(changes)" "$swapped"
}

case_setup_save_waits() {
  # Every value fixed but the file name: Modify goes straight to the save.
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
  # Given up: the name is asked again, right after the wait's line.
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
