#!/usr/bin/env bash
# Runs setup for real from end to end, in a new folder.
#   create: In tmux, runs Create with Enter at every question, saves and
#           exits. The file and ZU$$ZI.SET must hold exactly the bytes they
#           should.
#   keys:   In tmux, runs Create with a key definition (F1 sends AB),
#           modifies the file unchanged under a new name, and selects that
#           file. All three files must agree.
#   break:  In tmux, F12 (Ctrl-Break), Ctrl-C and a real SIGINT at the menu
#           must change nothing: the program goes on and exits with status
#           0.
#   esc:    In tmux, an Esc must stay a key of its own. Esc, then 3 and
#           Enter a moment later, choose Create at the menu; Esc and Enter
#           sent at once define F1 as <ESC><NEW LINE>.
#   script: Runs the example script of the README with standard input that
#           is not a terminal.
#   case:   Also from a script, checks DOS names on the host. A file is
#           saved as SPECS\MYTERM.SPC in the folder specs, saved again over
#           it as specs\myterm.spc (the old file is found), and selected as
#           SPECS\Myterm.Spc into an existing zu$$zi.set. No second file by
#           any of these names may be made.
#   check:  Runs setup --check on good and bad files, from a script and in
#           tmux (with a terminal on standard input). Only the report may
#           appear, and no file may be written.
#   drives: In tmux, saves Create as A:NEW.SPC while A: has no folder
#           ("FILE ERROR ", the name is asked again, nothing is made), then
#           as C:NEW.SPC, which writes NEW.SPC. Then runs --check C:NEW.SPC,
#           and --check on a drive that --drive and DOSUTILS_DRIVES map.
# Each tmux case runs on a private tmux server (host/terminal/testing/
# tmux_lib.sh), and every wait has a deadline.
# usage: end_to_end_test.sh create|keys|break|esc|script|case|check|drives SETUP
# Exits 77 (skipped) when a tmux case finds no tmux.
set -euo pipefail
scenario=$1
setup=$(realpath "$2")

TEST_NAME="setup-e2e-$scenario"
# shellcheck source=../host/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../host/terminal/testing/tmux_lib.sh"
dir=$WORK

# Each check ends the scenario at once.
fail() {
  echo "FAIL ($scenario): $*" >&2
  exit 1
}

# crlf FILE: writes the lines of standard input to FILE with CR LF line
# ends and one 1Ah.
crlf() {
  sed 's/$/\r/' >"$1"
  printf '\032' >>"$1"
}

# default_lines prints the value lines of a file saved with every default
# accepted.
. "$(dirname "$0")/testing/default_lines.sh"

same_bytes() {  # same_bytes EXPECTED ACTUAL
  [ -e "$2" ] || fail "$(basename "$2") was not written"
  cmp "$1" "$2" >/dev/null || {
    echo "expected:" >&2
    od -c "$1" >&2
    echo "$(basename "$2"):" >&2
    od -c "$2" >&2
    fail "$(basename "$2") differs"
  }
}

printf '\000\r\n\032' >"$dir/empty.sel"

if [ "$scenario" = script ]; then
  cd "$dir"
  set +e
  printf '%s\n' 3 9600 Y 1 '' '' '' N 4 '' '' '' HOST.SPC 4 |
    "$setup" >out.txt 2>err.txt
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat err.txt)"
  [ ! -s err.txt ] || fail "standard error: $(cat err.txt)"
  { default_lines | sed -e '1s/^300/9600/' -e '2s/^N/Y/' -e '4s/^2/1/' \
      -e '7s/^N/Y/' -e '9s/^Y/N/' -e '10s/^2/4/'; echo; echo; } |
    crlf expected.spc
  same_bytes expected.spc HOST.SPC
  same_bytes empty.sel 'ZU$$ZI.SET'
  grep -qx "to Function Selection Menu): HOST.SPC" out.txt ||
    fail "no save prompt with the name in the output"
  [ "$(tail -n 1 out.txt)" = "Program returning to DOS" ] ||
    fail "the output does not end with 'Program returning to DOS'"
  echo "setup end to end ($scenario): PASS"
  exit 0
fi

if [ "$scenario" = case ]; then
  mkdir -p "$dir/run/specs"
  cd "$dir/run"
  printf 'old selection\r\n\032' >'zu$$zi.set'
  enters() { for _ in $(seq "$1"); do echo; done; }
  set +e
  {
    echo 3; enters 14; echo 'SPECS\MYTERM.SPC'
    echo 3; echo 9600; enters 13; echo 'specs\myterm.spc'; echo Y
    echo 1; echo 'SPECS\Myterm.Spc'
  } | "$setup" >../out.txt 2>../err.txt
  status=$?
  set -e
  [ "$status" -eq 0 ] || fail "exit status $status: $(cat ../err.txt)"
  [ ! -s ../err.txt ] || fail "standard error: $(cat ../err.txt)"
  grep -qF "An old file by that name exists. Erase the old file? (Y/N)" ../out.txt ||
    fail "the second save did not find the first file"
  grep -qF "Selection of terminal specifications complete" ../out.txt ||
    fail "the selection did not complete"
  listing=$(find . | sort | tr '\n' ' ')
  [ "$listing" = '. ./specs ./specs/MYTERM.SPC ./zu$$zi.set ' ] ||
    fail "files made: $listing"
  { default_lines | sed -e '1s/^300/9600/'; echo; echo; } | crlf ../expected.spc
  same_bytes ../expected.spc specs/MYTERM.SPC
  same_bytes ../expected.spc 'zu$$zi.set'
  echo "setup end to end ($scenario): PASS"
  exit 0
fi

# A file that is refused for a value is not read further, so the key lines
# of BAD.SPC are not looked at.
check_files="GOOD.SPC BAD.SPC KEYS.SPC EMPTY.SET NONE.SPC"
check_report=$'GOOD.SPC: 9600 baud, character mode, 1 key definition
BAD.SPC:4: "5" is not allowed for "Parity? (1=Odd 2=Even 3=Mark 4=Space)" (allowed: 1, 2, 3, 4)
KEYS.SPC:19: warning: "300" is stored as 44; the line reads as "59 44"
KEYS.SPC:20: unreadable key definition line: "70000" is not a number from 0 to 32767; the key definitions from here on are not loaded
EMPTY.SET: the empty selection
NONE.SPC: cannot be opened: File not found'
if [ "$scenario" = check ]; then
  cd "$dir"
  { default_lines | sed '1s/^300/9600/'; echo; echo; echo "59 65 66 "; } | crlf GOOD.SPC
  { default_lines | sed '4s/^2/5/'; echo; echo; echo "59 65"; echo "70000 1"; } | crlf BAD.SPC
  { default_lines; echo; echo; echo "59 300"; echo "70000 1"; } | crlf KEYS.SPC
  printf '\0\r\n\032' >EMPTY.SET
  set +e
  "$setup" --check $check_files </dev/null >out.txt 2>err.txt
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "exit status $status"
  [ ! -s err.txt ] || fail "standard error: $(cat err.txt)"
  [ "$(cat out.txt)" = "$check_report" ] || { cat out.txt >&2; fail "the report"; }
  "$setup" --check GOOD.SPC GOOD.SPC </dev/null >/dev/null || fail "good files: status $?"
  [ ! -e 'ZU$$ZI.SET' ] || fail "ZU\$\$ZI.SET was written"
fi

need_tmux
tmux_conf

if [ "$scenario" = check ]; then
  # With the terminal on standard input, the report is the same, and
  # nothing of the emulated screen shows before or after it.
  start 200 25 "cd '$dir' && '$setup' --check $check_files; echo \"EXIT=\$?\"; sleep 120"
  wait_for "EXIT=" 20
  shown=$(screen | grep -v '^ *$')
  [ "$shown" = "$check_report"$'\nEXIT=1' ] || { echo "$shown" >&2; fail "the report in tmux"; }
  [ ! -e 'ZU$$ZI.SET' ] || fail "ZU\$\$ZI.SET was written"
  echo "setup end to end ($scenario): PASS"
  exit 0
fi

start 80 25 "cd '$dir' && '$setup'; echo \"EXIT=\$?\"; sleep 120"

last_line() { screen | grep -v '^ *$' | tail -n 1; }
# wait_last TEXT [SECONDS]: waits until the last line on the screen is TEXT
# (prompts end in a blank, which the pane does not keep).
wait_last() {
  local deadline=$((SECONDS + ${2:-10}))
  until [ "$(last_line)" = "${1% }" ]; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "timed out waiting for the line: $1" >&2
      screen >&2
      fail "no prompt"
    fi
    sleep 0.05
  done
}
# ask PROMPT ANSWER: waits for the prompt, types the answer and Enter.
ask() {
  wait_last "$1"
  [ -z "$2" ] || T send-keys -t 0 -l "$2"
  T send-keys -t 0 Enter
}
keys() { T send-keys -t 0 "$@"; }

menu="Type number and press Enter:"
load_prompt="to Function Selection Menu):"
# The questions of character mode with their defaults, then the change and
# key definition questions.
questions=(
  "Line Speed (Baud Rate) to be used? [300]:"
  "Block Mode? (Y=Block N=Character) [N]:"
  "Half-Duplex? (Y=Half-Duplex N=Full-Duplex) [Y]:"
  "Parity? (1=Odd 2=Even 3=Mark 4=Space) [2]:"
  "Stop Bits? (1 or 2) [1]:"
  "Automatic New Line? (Y=Yes N=No) [Y]:"
  "Automatic Line Feed? (Y=Yes N=No) [N]:"
  "Carriage Return? (Y=CR N=CR-LF) [Y]:"
  "Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF) [2]:"
  "Scrolling? (Y=Yes N=No) [Y]:"
  "Prompt Character from Host? (0=none) [0]:"
  "START/STOP (XON/XOFF) enabled? (Y=Yes N=No) [N]:"
  "Would you like to change any of the above entries? [N]:"
)
key_question="Do you wish to modify any key definitions? (Y=Yes N=No) [N]:"
accept_all() {
  for q in "${questions[@]}"; do ask "$q" ""; done
}
finish() {  # the exit status shown after the program
  wait_for "EXIT=" 20
  screen | grep -qx "EXIT=0" || { screen >&2; fail "exit status is not 0"; }
}

wait_for "Program Name: Valorin" 20
case "$scenario" in
  create)
    ask "$menu" 3
    accept_all
    ask "$key_question" ""
    ask "$load_prompt" A.SPC
    ask "$menu" 4
    finish
    { default_lines; echo; echo; } | crlf "$dir/expected.spc"
    same_bytes "$dir/expected.spc" "$dir/A.SPC"
    same_bytes "$dir/empty.sel" "$dir/ZU\$\$ZI.SET"
    ;;
  keys)
    ask "$menu" 3
    accept_all
    ask "$key_question" y
    ask "   Type a letter and press Enter:" a
    wait_last "Add definition for which key (press 'C' to cancel)?"
    keys F1
    wait_last ":"
    keys A B
    wait_last ":AB"
    keys KP+
    ask "Press Enter:" ""
    ask "   Type a letter and press Enter:" q
    ask "$load_prompt" K.SPC
    ask "$menu" 2
    ask "$load_prompt" K.SPC
    accept_all
    ask "$key_question" ""
    ask "$load_prompt" K2.SPC
    ask "$menu" 1
    ask "$load_prompt" K2.SPC
    wait_for "Selection of terminal specifications complete" 10
    finish
    { default_lines | sed '15s/^N/Y/'; echo; echo; echo "59 65 66 "
      echo "<F1> produces: AB"; } | crlf "$dir/expected.spc"
    same_bytes "$dir/expected.spc" "$dir/K.SPC"
    { default_lines; echo; echo; echo "59 65 66 "
      echo "<F1> produces: AB"; } | crlf "$dir/expected2.spc"
    same_bytes "$dir/expected2.spc" "$dir/K2.SPC"
    same_bytes "$dir/expected2.spc" "$dir/ZU\$\$ZI.SET"
    ;;
  drives)
    ask "$menu" 3
    accept_all
    ask "$key_question" ""
    ask "$load_prompt" 'A:NEW.SPC'
    wait_last "$load_prompt"
    # The name, the message and the prompt again, with the empty lines left
    # out.
    [ "$(screen | grep -v '^ *$' | tail -n 4 | head -n 3)" = "to Function Selection Menu): A:NEW.SPC
FILE ERROR
To save specification values enter filename (or press Enter to return" ] ||
      { screen >&2; fail "no FILE ERROR after A:NEW.SPC"; }
    ask "$load_prompt" 'C:NEW.SPC'
    ask "$menu" 4
    finish
    { default_lines; echo; echo; } | crlf "$dir/expected.spc"
    same_bytes "$dir/expected.spc" "$dir/NEW.SPC"
    same_bytes "$dir/empty.sel" "$dir/ZU\$\$ZI.SET"
    [ -z "$(find "$dir" -name '*:*' -o -name '*NEW.SPC~*')" ] ||
      fail "files made: $(find "$dir" -name '*:*' -o -name '*NEW.SPC~*')"
    summary="300 baud, character mode, 0 key definitions"
    cd "$dir"
    [ "$("$setup" --check C:NEW.SPC </dev/null)" = "C:NEW.SPC: $summary" ] ||
      fail "--check C:NEW.SPC: $("$setup" --check C:NEW.SPC </dev/null 2>&1)"
    mkdir floppy
    cp NEW.SPC floppy/T1.SPC
    [ "$("$setup" --drive=A:floppy --check A:T1.SPC </dev/null)" = "A:T1.SPC: $summary" ] ||
      fail "--drive: $("$setup" --drive=A:floppy --check A:T1.SPC </dev/null 2>&1)"
    [ "$(DOSUTILS_DRIVES="A:$dir/floppy;A:" "$setup" --check t1.spc </dev/null)" = "t1.spc: $summary" ] ||
      fail "DOSUTILS_DRIVES: $(DOSUTILS_DRIVES="A:$dir/floppy;A:" "$setup" --check t1.spc </dev/null 2>&1)"
    ;;
  break)
    wait_last "$menu"
    keys F12 C-c
    # The shell in the pane started setup. A real SIGINT is sent to setup
    # too.
    setup_pid=$(program_pid setup) || fail "setup is not running"
    kill -INT "$setup_pid"
    wait_signal_taken "$setup_pid" 2
    ask "$menu" 5
    wait_for "Please enter one of the indicated choices." 10
    ask "$menu" 4
    finish
    same_bytes "$dir/empty.sel" "$dir/ZU\$\$ZI.SET"
    ;;
  esc)
    # The line reader takes no Esc. The 3 typed after it, more than the Esc
    # timeout later, is not an Alt-3.
    wait_last "$menu"
    keys Escape
    sleep 0.3
    keys 3 Enter
    accept_all
    ask "$key_question" y
    ask "   Type a letter and press Enter:" a
    wait_last "Add definition for which key (press 'C' to cancel)?"
    keys F1
    wait_last ":"
    # Sent at once, as a terminal sends Alt-Enter, these are still two keys.
    keys Escape Enter
    wait_last ":<ESC><NEW LINE>"
    keys KP+
    ask "Press Enter:" ""
    ask "   Type a letter and press Enter:" q
    ask "$load_prompt" E.SPC
    ask "$menu" 4
    finish
    { default_lines | sed '15s/^N/Y/'; echo; echo; echo "59 27 13 "
      echo "<F1> produces: <ESC><NEW LINE>"; } | crlf "$dir/expected.spc"
    same_bytes "$dir/expected.spc" "$dir/E.SPC"
    ;;
  *)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "setup end to end ($scenario): PASS"
