#!/usr/bin/env bash
# setup's key input from a real terminal (tmux on a private server, every
# wait with a deadline), and from a pipe.
#
#   keys_tmux_test.sh SETUP CASE
#
# CASE is one of:
#   sequence_entry: with TERM=linux inside (a description without smkx) the
#     keypad's - and + still take a code back and end a definition, and so
#     do their substitutes Shift-F11 and Shift-F12; the file holds the codes;
#   typeahead: keys typed ahead are in the keyboard buffer when setup looks,
#     so its discards before "Press Enter for more: " and "Press Enter: "
#     find them: the burst l Enter Enter Enter stops at the pager;
#   piped: from a pipe every line still answers one prompt: the discards
#     take nothing from it.
# Exits 0 when the case passes, 1 when it fails, 77 (skipped) without tmux.
set -u

SETUP=$(realpath "$1")
CASE=$2

TEST_NAME="reliability-keys-$CASE"
# shellcheck source=../../pc/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../../pc/terminal/testing/tmux_lib.sh"
mkdir -p "$WORK/run"

wrapped() {
  echo "cd $WORK/run; ulimit -c 0; stty -g >$WORK/before; $*; echo EXIT=\$?; stty -g >$WORK/after; sleep 60"
}

expect_restored() {  # expect_restored EXIT_STATUS
  wait_for "EXIT=$1" || return
  expect_eq "application keypad" "$(flag keypad_flag)" 0
  expect_eq "cursor shown" "$(flag cursor_flag)" 1
  if ! cmp -s "$WORK/before" "$WORK/after"; then
    fail "tty modes differ after the program:"
    diff "$WORK/before" "$WORK/after" | sed 's/^/    | /'
  fi
}

# The last line on the screen that is not empty (prompts end in a blank,
# which the pane does not keep).
last_line() { screen | grep -v '^ *$' | tail -n 1; }
wait_last() {  # wait_last TEXT
  local deadline=$((SECONDS + 10))
  until [ "$(last_line)" == "${1% }" ]; do
    if ((SECONDS >= deadline)); then
      fail "the last line is not '$1'; the screen:"
      screen | sed 's/^/    | /'
      return 1
    fi
    sleep 0.05
  done
}
keys() { T send-keys -t 0 "$@"; }

menu="Type number and press Enter:"
key_question="Do you wish to modify any key definitions? (Y=Yes N=No) [N]:"
key_menu="   Type a letter and press Enter:"
save_prompt="to Function Selection Menu):"

# From the Function Selection Menu to the Key Definition Menu of a new
# specification, every question answered with its default. The answers
# are typed ahead: the questionnaire discards nothing.
to_key_menu() {
  wait_last "$menu" || return
  keys 3 Enter
  wait_last "Line Speed (Baud Rate) to be used? [300]:" || return
  keys Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter
  wait_last "$key_question" || return
  keys y Enter
  wait_last "$key_menu"
}

case_sequence_entry() {
  need_tmux
  tmux_conf
  start 80 25 "$(wrapped "TERM=linux $SETUP")"
  to_key_menu || return
  expect_eq "application keypad while running" "$(flag keypad_flag)" 1
  # F1: A B, keypad - takes B back, C, Shift-F11 takes C back, D, keypad +
  # ends: A D.
  keys a Enter
  wait_last "Add definition for which key (press 'C' to cancel)?" || return
  keys F1
  wait_last ":" || return
  keys A B KP- C S-F11 D
  wait_last ":AD" || return
  keys KP+
  wait_last "Press Enter:" || return
  keys Enter
  # F2: x, and Shift-F12 ends it.
  wait_last "$key_menu" || return
  keys a Enter
  wait_last "Add definition for which key (press 'C' to cancel)?" || return
  keys F2
  wait_last ":" || return
  keys x
  wait_last ":x" || return
  keys S-F12
  wait_last "Press Enter:" || return
  keys Enter
  wait_last "$key_menu" || return
  keys q Enter
  wait_last "$save_prompt" || return
  keys K.SPC Enter
  wait_last "$menu" || return
  keys 4 Enter
  expect_restored 0
  tail -n 5 "$WORK/run/K.SPC" >"$WORK/got"
  printf '59 65 68 \r\n60 120 \r\n<F1> produces: AD\r\n<F2> produces: x\r\n\032' \
    >"$WORK/want"
  cmp -s "$WORK/got" "$WORK/want" || {
    fail "the key section of K.SPC:"
    od -c "$WORK/got" | sed 's/^/    | /'
  }
}

case_typeahead() {
  need_tmux
  tmux_conf
  start 80 25 "$(wrapped "$SETUP")"
  to_key_menu || return
  # The listing of the standard keys is longer than a page. Without the
  # discard the two Enters would page on and answer "Press Enter: ".
  keys l Enter Enter Enter
  wait_last "Press Enter for more:" || return
  # The next key is the pager's: it shows behind its prompt.
  keys -l x
  wait_last "Press Enter for more: x" || return
  keys Enter Enter Enter
  wait_last "Press Enter:" || return
  keys -l y
  wait_last "Press Enter: y" || return
  keys Enter
  wait_last "$key_menu" || return
  screen | grep -qF "You did not enter" && fail "a typed-ahead Enter answered the menu"
  keys q Enter
  wait_last "$save_prompt" || return
  keys Enter
  wait_last "$menu" || return
  keys 4 Enter
  expect_restored 0
}

case_piped() {
  # Create with the defaults, list the keys (one Enter for the pager, one
  # for "Press Enter: "), quit the menu, no file, exit.
  (cd "$WORK/run" &&
    printf '%s\n' 3 '' '' '' '' '' '' '' '' '' '' '' '' '' y l '' '' q '' 4 |
    "$SETUP" >"$WORK/out" 2>"$WORK/err")
  expect_eq "status" "$?" 0
  expect_eq "standard error" "$(cat "$WORK/err")" ""
  grep -qx "Press Enter for more:" "$WORK/out" || fail "the listing did not page"
  grep -qx "Press Enter:" "$WORK/out" || fail "no 'Press Enter:' after the listing"
  grep -qF "All keys produce their standard definitions." "$WORK/out" ||
    fail "the listing did not end"
  expect_eq "last line" "$(tail -n 1 "$WORK/out")" "Program returning to DOS"
}

"case_$CASE"
if ((failures > 0)); then
  echo "$CASE: $failures failure(s)"
  exit 1
fi
echo "$CASE: passed"
