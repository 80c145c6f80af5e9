#!/usr/bin/env bash
# Runs pztune, setup and pckeys in a real terminal, in the situations that a
# shell and a terminal put them in. The terminal is tmux on private
# servers, and every wait has a deadline. Each case checks the whole
# screen, the exit status, the state of the terminal afterwards (the tty
# modes, the normal screen and the keypad modes) and the bytes of the
# files.
#
# Usage: shell_tmux_test.sh PZTUNE SETUP PCKEYS MAKE_SAMPLE_VIEWER CASE
#
# The script needs tmux and the helpers of
# host/terminal/testing/tmux_lib.sh. CASE is one of:
#   closed_fds          The shell closes the standard descriptors (<&- >&-
#                       2>&-).
#   too_small           The window is 80x24 or 40x10; Ctrl-C and Ctrl-\ quit.
#   refused_term        TERM=dumb, and a terminfo entry without clear.
#   no_alternate_screen TERM=vt100 and TERM=linux: the last screen stays.
#   suspend             SIGTSTP in an interactive shell, then fg.
#   control_chars       Escape sequences in a file name, written to the
#                       terminal and to a file.
#   sequence_entry      With TERM=linux (no smkx), setup's keypad - and +
#                       and their substitutes Shift-F11 and Shift-F12 still
#                       edit a definition.
#   typeahead           Keys typed ahead are in the keyboard buffer when
#                       setup looks, so its discards before "Press Enter for
#                       more: " and "Press Enter: " find them.
#   piped               When the input is a pipe, each line still answers
#                       one prompt: the discards take nothing from it.
#   typeahead_shell     The key that ends the program and a shell line are
#                       typed in one burst. The whole line runs in the
#                       shell, also when it is long, when it is typed before
#                       the program shows, and on a terminal that answers
#                       the kitty protocol's query.
#   file_size           A file size limit (ulimit -f) below the block: F2 and
#                       --set say "Error re-writing program PZ.EXE." and the
#                       file keeps its bytes.
# Exits with 0 when the case passes, 1 when it fails, 2 for an unknown case,
# and 77 (skipped) without tmux.
set -u

PZTUNE=$1
SETUP=$2
PCKEYS=$3
MAKE_SAMPLE=$4
CASE=$5

TEST_NAME="reliability-shell-$CASE"
# shellcheck source=../../host/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../../host/terminal/testing/tmux_lib.sh"
# shellcheck source=../../host/testing/byte_changes.sh
source "$(dirname "$0")/../../host/testing/byte_changes.sh"
tmux_conf extended

RUN=$WORK/run
# The changes that swapping the key numbers of "Help" and "Page/Half" on
# pztune's form makes, as byte_changes shows them. The block is at offset
# 23456 + 15, and its first two key numbers are at the 1-based offsets 23478
# and 23485.
SWAPPED=$'23478 1 2\n23485 2 1'

# Makes a fresh work folder with the sample viewer file, and starts a fresh
# server.
fresh() {
  new_server
  rm -rf "$RUN" "$WORK/before" "$WORK/after" "$WORK/stopped"
  mkdir -p "$RUN"
  "$MAKE_SAMPLE" "$RUN/PZ.EXE"
  cp "$RUN/PZ.EXE" "$WORK/PZ.ORIG"
}

# expect_pz WHAT CHANGES checks that PZ.EXE differs from the sample by
# CHANGES, given as lines of byte_changes (the offset, and the old and the
# new byte in octal), or "" for none. A missing or truncated PZ.EXE fails.
expect_pz() {
  expect_eq "$1: PZ.EXE changes" \
    "$(byte_changes "$WORK/PZ.ORIG" "$RUN/PZ.EXE")" "$2"
}

expect_files() {  # expect_files WHAT NAMES
  expect_eq "$1: files" "$(cd "$RUN" && ls | tr '\n' ' ')" "$2"
}

# Edits pztune's form once it shows: Help gets key 2, and Page/Half gets
# key 1.
swap_keys() {
  wait_for "Function keys ==>" || return
  local k
  for k in 2 Tab 1; do
    T send-keys -t 0 "$k"
    sleep 0.1
  done
}

# Prints setup's menu as setup's output shows it, up to the prompt.
setup_menu() {
  cat <<'EOF'
Orvane Personal Computer
Orvane 4816 Emulation Program
Version 1.00 Copyright (C) the authors of this program
Program Name: Valorin


Function Selection Menu

Choose:

1. Select a specification file to run as a terminal
2. Modify a specification file
3. Create a specification file
4. Exit program
EOF
}

case_closed_fds() {
  # With all three descriptors closed, on a file without the block, the
  # message is lost and the file keeps its bytes.
  fresh
  head -c 12000 /dev/zero | tr '\0' x >"$RUN/NOBLK.EXE"
  cp "$RUN/NOBLK.EXE" "$WORK/NOBLK.ORIG"
  start 80 25 "$(wrapped_in "$RUN" "$PZTUNE NOBLK.EXE <&- >&- 2>&-")"
  expect_terminal_back "all closed" 0
  wait_screen "all closed" "EXIT=0"
  cmp -s "$RUN/NOBLK.EXE" "$WORK/NOBLK.ORIG" || fail "all closed: NOBLK.EXE changed"
  expect_files "all closed" "NOBLK.EXE PZ.EXE "

  # pckeys opens its key log before the program runs, and the log does not
  # become a standard stream either. With standard output closed, the
  # version text is lost, and pckeys reports the loss.
  PCKEYS_LOG=$WORK/keys.log "$PCKEYS" --version >&- 2>"$WORK/pckeys.err"
  expect_eq "pckeys log, stdout closed: status" "$?" 2
  expect_eq "pckeys log, stdout closed: message" "$(cat "$WORK/pckeys.err")" \
    "pckeys: write error: Bad file descriptor"
  expect_eq "pckeys log, stdout closed: bytes" "$(od -An -c "$WORK/keys.log")" ""

  # A closed standard input is empty input, and the program does not wait
  # forever.
  fresh
  start 80 25 "$(wrapped_in "$RUN" "$PZTUNE PZ.EXE <&-")"
  expect_terminal_back "pztune, stdin closed" 2
  wait_screen "pztune, stdin closed" \
    $'pztune: input ended while the program was waiting for a key\nEXIT=2'
  expect_pz "pztune, stdin closed" ""

  fresh
  start 80 25 "$(wrapped_in "$RUN" "$SETUP <&-")"
  expect_terminal_back "setup, stdin closed" 2
  wait_screen "setup, stdin closed" "$(setup_menu)"$'\n\nType number and press Enter:\nsetup: input ended while the program was waiting for a key\nEXIT=2'
  expect_files "setup, stdin closed" "PZ.EXE "

  # With standard error closed, the form works and the file is written.
  # Only the message is lost.
  fresh
  start 80 25 "$(wrapped_in "$RUN" "$PZTUNE PZ.EXE 2>&-")"
  swap_keys || return
  T send-keys -t 0 F2
  expect_terminal_back "stderr closed" 0
  wait_screen "stderr closed" "EXIT=0"
  expect_pz "stderr closed" "$SWAPPED"
  expect_files "stderr closed" "PZ.EXE "
}

case_too_small() {
  # In an 80x24 window, the program shows the message and how to go on. No
  # key reaches the form, and Ctrl-C ends the program.
  fresh
  start 80 24 "$(wrapped_in "$RUN" "$PZTUNE PZ.EXE")"
  local message=$'The terminal is 80x24; this program needs 80x25.\nEnlarge the window, or press Ctrl-C to quit.'
  wait_screen "80x24" "$message" || return
  local pid
  pid=$(program_pid pztune) || {
    fail "80x24: no pztune process"
    return
  }
  T send-keys -t 0 F10 7 F2
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || fail "80x24: keys reached the program"
  wait_screen "80x24 after keys" "$message"
  T send-keys -t 0 C-c
  expect_terminal_back "80x24 Ctrl-C" 130
  wait_screen "80x24 Ctrl-C" "EXIT=130"
  expect_pz "80x24 Ctrl-C" ""
  expect_files "80x24 Ctrl-C" "PZ.EXE "

  # In a 40x10 window, the message is wrapped. Ctrl-\ ends setup, even
  # though setup's own Ctrl-Break handler is in place.
  fresh
  start 40 10 "$(wrapped_in "$RUN" "$SETUP")"
  wait_screen "40x10" $'The terminal is 40x10; this program\nneeds 80x25.\nEnlarge the window, or press Ctrl-C to\nquit.' || return
  T send-keys -t 0 'C-\'
  expect_terminal_back "40x10 Ctrl-\\" 130
  expect_files "40x10 Ctrl-\\" "PZ.EXE "
}

case_refused_term() {
  fresh
  start 80 25 "$(wrapped_in "$RUN" "TERM=dumb $PZTUNE PZ.EXE")"
  expect_terminal_back "dumb" 2
  wait_screen "dumb" $'pztune: cannot use the terminal type dumb: no cursor addressing or screen clear\nEXIT=2'
  expect_pz "dumb" ""

  # A terminfo entry with cursor addressing but without clear.
  fresh
  printf 'noclear|without clear,\n\tcols#80, lines#25, cup=\\E[%%i%%p1%%d;%%p2%%dH,\n' >"$WORK/noclear.ti"
  tic -o "$WORK/terminfo" "$WORK/noclear.ti" || fail "tic failed"
  start 80 25 "$(wrapped_in "$RUN" "TERMINFO=$WORK/terminfo TERM=noclear $SETUP")"
  expect_terminal_back "noclear" 2
  # The message has 81 characters, so the 80-column window wraps the last
  # one.
  wait_screen "noclear" $'setup: cannot use the terminal type noclear: no cursor addressing or screen clea\nr\nEXIT=2'
  expect_files "noclear" "PZ.EXE "
}

case_no_alternate_screen() {
  # On a vt100, the form is gone after F2, and the message stays at the top.
  fresh
  start 80 25 "$(wrapped_in "$RUN" "TERM=vt100 $PZTUNE PZ.EXE")"
  swap_keys || return
  expect_eq "vt100: alternate screen while running" "$(flag alternate_on)" 0
  T send-keys -t 0 F2
  expect_terminal_back "vt100 F2" 0
  wait_screen "vt100 F2" $'\nProgram has been updated.\nEXIT=0'
  expect_pz "vt100 F2" "$SWAPPED"

  # On the Linux console, F10 leaves an empty screen.
  fresh
  start 80 25 "$(wrapped_in "$RUN" "TERM=linux $PZTUNE PZ.EXE")"
  wait_for "Function keys ==>" || return
  T send-keys -t 0 F10
  expect_terminal_back "linux F10" 0
  wait_screen "linux F10" "EXIT=0"
  expect_pz "linux F10" ""

  # setup's last lines stay on the screen, and the shell continues below
  # them.
  fresh
  start 80 25 "$(wrapped_in "$RUN" "TERM=linux $SETUP")"
  wait_for "Type number and press Enter:" || return
  T send-keys -t 0 4 Enter
  expect_terminal_back "linux setup" 0
  wait_screen "linux setup" "$(setup_menu)"$'\n\nType number and press Enter: 4\n\nProgram returning to DOS\nEXIT=0'
  expect_eq "linux setup: ZU\$\$ZI.SET" "$(od -An -tx1 "$RUN/ZU\$\$ZI.SET" | tr -d ' ')" "000d0a1a"
}

# expect_sent WHAT FILE BYTES checks that the terminal received BYTES, which
# FILE records.
expect_sent() {
  local deadline=$((SECONDS + 5))
  while ((SECONDS < deadline)); do
    grep -qF -- "$3" "$2" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "$1: $(cat -v <<<"$3") not sent; sent: $(cat -v "$2")"
}

case_suspend() {
  fresh
  start 80 25 "cd $RUN; env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i"
  wait_for '$' || return
  T send-keys -t 0 "stty -g >$WORK/before; $PCKEYS" Enter
  wait_for "AH=00h Name" || return
  # A typed Ctrl-Z is a key for the program.
  T send-keys -t 0 a C-z
  wait_for "     2  2C1Ah  2C1Ah  Ctrl-Z" || return
  local shown coloured
  shown=$(screen)
  coloured=$(T capture-pane -e -p -t 0)
  expect_eq "before the stop: cursor shown" "$(flag cursor_flag)" 0
  local pid
  pid=$(program_pid pckeys) || {
    fail "no pckeys process"
    return
  }
  # Record what goes to the terminal at the stop and after fg, as tmux sees
  # it.
  T pipe-pane -t 0 -O "cat >$WORK/stop.out"
  kill -TSTP "$pid"
  wait_for "Stopped" || return
  expect_eq "stopped: normal screen" "$(flag alternate_on)" 0
  expect_eq "stopped: cursor shown" "$(flag cursor_flag)" 1
  expect_eq "stopped: application keypad" "$(flag keypad_flag)" 0
  expect_eq "stopped: application cursor keys" "$(flag keypad_cursor_flag)" 0
  expect_sent "stopped" "$WORK/stop.out" $'\e[>4m'
  T pipe-pane -t 0
  T send-keys -t 0 "stty -g >$WORK/stopped" Enter
  wait_file "$WORK/stopped" || return
  cmp -s "$WORK/before" "$WORK/stopped" || fail "stopped: tty modes differ from the shell's"
  T pipe-pane -t 0 -O "cat >$WORK/cont.out"
  T send-keys -t 0 "fg; echo EXIT=\$?" Enter
  wait_screen "after fg" "$shown" || return
  [ "$(T capture-pane -e -p -t 0)" == "$coloured" ] || fail "after fg: colours differ"
  expect_eq "after fg: cursor shown" "$(flag cursor_flag)" 0
  expect_eq "after fg: alternate screen" "$(flag alternate_on)" 1
  expect_eq "after fg: application keypad" "$(flag keypad_flag)" 1
  expect_eq "after fg: application cursor keys" "$(flag keypad_cursor_flag)" 1
  expect_sent "after fg" "$WORK/cont.out" $'\e[>4;2m'
  T pipe-pane -t 0
  # Press the keypad's + in application mode.
  T send-keys -t 0 KP+
  wait_for "     3  4E2Bh  4E2Bh  Keypad +" || return
  T send-keys -t 0 Escape
  wait_for "     4  011Bh  011Bh  Esc" || return
  T send-keys -t 0 Escape
  wait_for "EXIT=0" || return
  T send-keys -t 0 "stty -g >$WORK/after" Enter
  expect_terminal_back "pckeys after fg" 0
}

case_control_chars() {
  # A file name with escape sequences is shown with ^[ and ^G on the
  # terminal, and written byte for byte to a file.
  fresh
  local name="\$(printf 'NO\\033[7mX\\033]0;T\\007.EXE')"
  start 80 25 "$(wrapped_in "$RUN" "$PZTUNE $name >/dev/null; $PZTUNE $name >/dev/null 2>$WORK/err")"
  expect_terminal_back "name" 1
  wait_screen "name" $'\nParameter error, program NO^[[7mX^[]0;T^G.EXE not found.\nEXIT=1'
  printf '\nParameter error, program NO\033[7mX\033]0;T\007.EXE not found.\n' >"$WORK/want"
  cmp -s "$WORK/err" "$WORK/want" || fail "name in a file: $(cat -v "$WORK/err")"
  expect_pz "name" ""

  # The front end's own message names the value of TERM.
  fresh
  start 80 25 "$(wrapped_in "$RUN" "TERM=\$(printf 'x\\033[2J') $PZTUNE PZ.EXE")"
  expect_terminal_back "TERM" 2
  wait_screen "TERM" $'pztune: cannot use the terminal type x^[[2J\nEXIT=2'
}

# Prints the last line on the screen that is not empty. A prompt ends in a
# blank, which the pane does not keep.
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

# Goes from the Function Selection Menu to the Key Definition Menu of a new
# specification, answering every question with its default. The answers are
# typed ahead, because the questionnaire discards nothing.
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
  fresh
  start 80 25 "$(wrapped_in "$RUN" "TERM=linux $SETUP")"
  to_key_menu || return
  expect_eq "application keypad while running" "$(flag keypad_flag)" 1
  # For F1, type A and B; the keypad's - takes B back. Type C; Shift-F11
  # takes C back. Type D; the keypad's + ends the entry. The result is A D.
  keys a Enter
  wait_last "Add definition for which key (press 'C' to cancel)?" || return
  keys F1
  wait_last ":" || return
  keys A B KP- C S-F11 D
  wait_last ":AD" || return
  keys KP+
  wait_last "Press Enter:" || return
  keys Enter
  # For F2, type x; Shift-F12 ends the entry.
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
  expect_terminal_back "sequence entry" 0
  tail -n 5 "$RUN/K.SPC" >"$WORK/got"
  printf '59 65 68 \r\n60 120 \r\n<F1> produces: AD\r\n<F2> produces: x\r\n\032' \
    >"$WORK/want"
  cmp -s "$WORK/got" "$WORK/want" || {
    fail "the key section of K.SPC:"
    od -c "$WORK/got" | sed 's/^/    | /'
  }
}

case_typeahead() {
  fresh
  start 80 25 "$(wrapped_in "$RUN" "$SETUP")"
  to_key_menu || return
  # The listing of the standard keys is longer than a page. Without the
  # discard, the two Enters would turn the page and answer "Press Enter: ".
  keys l Enter Enter Enter
  wait_last "Press Enter for more:" || return
  # The next key goes to the pager, which shows it after its prompt.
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
  expect_terminal_back "type-ahead" 0
}

case_piped() {
  # Create a specification with the defaults, list the keys (one Enter for
  # the pager and one for "Press Enter: "), quit the menu without a file,
  # and exit.
  fresh
  (cd "$RUN" &&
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

# Prints the shell line that runs COMMAND in an interactive shell and
# records the tty modes before and after it, and its exit status.
recorded() {
  echo "stty -g >$WORK/before; $*; echo EXIT=\$?; stty -g >$WORK/after"
}

case_typeahead_shell() {
  local long="cd $RUN/sub; : $(printf 'x%.0s' {1..300}); pwd > f"
  local program shown exit_keys line file want kitty burst
  # Each line of the table has these fields: PROGRAM | what it shows | the
  # keys that end it | the shell line | the file that the line writes | what
  # the file holds | whether the terminal answers the kitty protocol's
  # query | whether everything is typed in one burst with the command.
  while IFS='|' read -r program shown exit_keys line file want kitty burst; do
    program=$(eval echo "$program")
    line=$(eval echo "\"$line\"")
    want=$(eval echo "$want")
    local what="$program, $exit_keys, ${line:0:20} (kitty $kitty, burst $burst)"
    fresh
    mkdir -p "$RUN/sub"
    start 80 25 "$(interactive_shell "$RUN")"
    wait_for '$' || return
    rm -f "$WORK/kitty"
    [ "$kitty" == yes ] && answer_kitty_query "$WORK/kitty"
    if [ "$burst" == yes ]; then
      # shellcheck disable=SC2086
      keys "$(recorded "$program")" Enter $exit_keys "$line" Enter
    else
      keys "$(recorded "$program")" Enter
      wait_for "$shown" || return
      # The terminal answers the query before it shows anything that
      # follows the query, so before the user can react to the screen. By
      # now the program has taken the answer and pushed the flags.
      [ "$kitty" == yes ] && { wait_log "$WORK/kitty" $'query\npush' || return; }
      # shellcheck disable=SC2086
      keys $exit_keys "$line" Enter
    fi
    wait_file "$RUN/$file" || continue
    expect_eq "$what: $file" "$(cat "$RUN/$file")" "$want"
    expect_terminal_back "$what" 0
    # Nothing else reached the shell, whose prompt waits on an empty line.
    expect_eq "$what: last line" "$(last_line)" '$'
    expect_pz "$what" ""
    # With keys typed ahead from the start, the program never found the
    # input empty, so it never sent the query.
    if [ "$kitty" == yes ] && [ "$burst" == yes ]; then
      expect_eq "$what: kitty log" "$(cat "$WORK/kitty" 2>/dev/null)" ""
    elif [ "$kitty" == yes ]; then
      wait_log "$WORK/kitty" $'query\npush\npop'
    fi
  done <<'EOF'
$PZTUNE PZ.EXE|Function keys ==>|F10|echo MARK > f|f|MARK|no|no
$SETUP|Type number and press Enter:|4 Enter|echo MARK > f|f|MARK|no|no
$PZTUNE PZ.EXE|Function keys ==>|F10|$long|sub/f|$RUN/sub|no|no
$SETUP|Type number and press Enter:|4 Enter|$long|sub/f|$RUN/sub|no|no
$PZTUNE PZ.EXE|Function keys ==>|F10|echo MARK > f|f|MARK|yes|no
$SETUP|Type number and press Enter:|4 Enter|echo MARK > f|f|MARK|yes|no
$PZTUNE PZ.EXE|Function keys ==>|F10|echo MARK > f|f|MARK|yes|yes
$SETUP|Type number and press Enter:|4 Enter|echo MARK > f|f|MARK|yes|yes
EOF
}

case_file_size() {
  local limit
  for limit in 20 0; do
    fresh
    start 80 25 "$(wrapped_in "$RUN" "(ulimit -f $limit; exec $PZTUNE PZ.EXE)")"
    swap_keys || return
    T send-keys -t 0 F2
    expect_terminal_back "ulimit -f $limit, F2" 0
    wait_screen "ulimit -f $limit, F2" $'Error re-writing program PZ.EXE.\nEXIT=0'
    expect_pz "ulimit -f $limit, F2" ""
    expect_files "ulimit -f $limit, F2" "PZ.EXE "
  done
  fresh
  (cd "$RUN" && ulimit -f 20 && exec "$PZTUNE" --set Help=F2 Page/Half=F1 PZ.EXE) \
    >"$WORK/out" 2>"$WORK/err"
  expect_eq "ulimit -f 20, --set: status" "$?" 4
  expect_eq "ulimit -f 20, --set: standard output" "$(cat "$WORK/out")" ""
  expect_eq "ulimit -f 20, --set: standard error" "$(cat "$WORK/err")" \
    "Error re-writing program PZ.EXE."
  expect_pz "ulimit -f 20, --set" ""
  expect_files "ulimit -f 20, --set" "PZ.EXE "
}

run_case "$CASE" tmux
