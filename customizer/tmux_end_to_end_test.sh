#!/usr/bin/env bash
# End-to-end tests in a real terminal: pztune runs in tmux on a fresh sample
# viewer file. The update, quit and help scenarios swap the key numbers of
# "Help" and "Page/Half" and set the normal text colour to 2f, and then
#   update: press F2 and check the exit status, the message, and that
#           exactly those three bytes of the file changed;
#   quit:   press F10 and check the exit status, that there is no message,
#           and that the file is unchanged;
#   help:   open the help pages with F1 and Enter, and type Esc and then q
#           on the second page, which ignores both (neither is Alt-Q,
#           which would end the page); then leave the page with F1, quit
#           with F10 and check the same as quit.
# The show scenario copies the block of one file to another as the README
# shows (--show into --set through the shell). It then runs --show in tmux,
# where each colour byte gets a sample in its colours (none under
# NO_COLOR), and into a pipe there, which gets plain lines.
# The two scenario runs two pztunes on the form at once. The first F2
# writes; the second finds the block changed ("Error re-writing") and
# writes nothing. A form whose file a --set changed meanwhile does the same.
# The print scenario prints the form and a help page with the stand-in for
# PrtSc, and compares the text files with the screens that the pane showed.
# The drives scenario names the file with a drive: C:PZ.EXE on the form in
# tmux (F2 writes PZ.EXE) and with --show there. A:PZ.EXE, without a folder
# for A:, is a "Parameter error" and creates nothing; --drive and
# DOSUTILS_DRIVES give A: a folder.
# usage: tmux_end_to_end_test.sh update|quit|help|show|two|print|drives PZTUNE MAKE_SAMPLE_VIEWER
set -euo pipefail
scenario=$1
pztune=$(realpath "$2")
make_sample=$(realpath "$3")

TEST_NAME="pztune-e2e-$scenario"
# shellcheck source=../host/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../host/terminal/testing/tmux_lib.sh"
# shellcheck source=../host/testing/byte_changes.sh
source "$(dirname "$0")/../host/testing/byte_changes.sh"
need_tmux
tmux_conf
dir=$WORK

"$make_sample" "$dir/PZ.ORIG"
cp "$dir/PZ.ORIG" "$dir/PZ.EXE"

if [ "$scenario" = show ]; then
  cd "$dir"
  # Each check ends the scenario at once.
  fail() {
    echo "FAIL (show): $*" >&2
    exit 1
  }
  "$pztune" --set Help=F2 Page/Half=F1 normal_attr=2f PZ.EXE 2>err.txt ||
    fail "--set: status $?: $(cat err.txt)"
  [ "$(cat err.txt)" = $'\nProgram has been updated.' ] ||
    fail "--set said: $(cat err.txt)"
  "$pztune" --show PZ.ORIG >PZ.ORIG.shown || fail "--show: status $?"
  cp PZ.ORIG COPY.EXE
  # shellcheck disable=SC2046  # the lines are the words
  "$pztune" --set $("$pztune" --show PZ.EXE) COPY.EXE 2>/dev/null ||
    fail "round trip: status $?"
  cmp PZ.EXE COPY.EXE || fail "the copy differs"
  "$pztune" --show COPY.EXE >shown.txt || fail "--show: status $?"
  [ "$(sed -n 1p shown.txt)" = "Help=F2" ] &&
    [ "$(sed -n 11p shown.txt)" = "normal_attr=2f" ] ||
    fail "--show printed: $(cat shown.txt)"
  ! grep -q $'\e' shown.txt || fail "escape sequences in a file"

  # In a terminal, 1e shows as yellow on blue, as on the screen, in the
  # colours of the 256-colour palette that are nearest to the PC's. tmux
  # gives back the colours that it was told.
  start 80 25 "cd '$dir' && TERM=xterm-256color '$pztune' --show PZ.ORIG
     echo \"EXIT=\$?\"; '$pztune' --show PZ.ORIG | cat; echo \"PIPED=\$?\"
     sleep 120"
  wait_for "PIPED=" 20 || exit 1
  coloured=$(T capture-pane -p -e -t 0)
  grep -qF $'normal_attr=1e \e[38;5;227m\e[48;5;19m Sample' <<<"$coloured" ||
    { echo "$coloured" | cat -v >&2; fail "no sample in yellow on blue"; }
  grep -qF $'entry_border=01 \e[38;5;19m\e[48;5;16m\u2588\u2588' <<<"$coloured" ||
    { echo "$coloured" | cat -v >&2; fail "no blue blocks for the border"; }
  # The lines after EXIT= came through the pipe.
  piped=$(sed -n '/EXIT=0$/,$p' <<<"$coloured" | sed 1d)
  ! grep -q $'\e' <<<"$piped" ||
    { echo "$piped" | cat -v >&2; fail "colours in a pipe"; }
  [ "$(grep -v '^$' <<<"$piped")" = "$(cat PZ.ORIG.shown)"$'\nPIPED=0' ] ||
    { echo "$piped" >&2; fail "the piped lines"; }
  # With NO_COLOR set and not empty, the samples have no colours and use
  # the renditions of the monochrome display, where yellow on blue is
  # bright.
  new_server
  start 80 25 "cd '$dir' && NO_COLOR=1 TERM=xterm-256color '$pztune' --show PZ.ORIG
     echo \"EXIT=\$?\"; sleep 120"
  wait_for "EXIT=0" 20 || exit 1
  plain=$(T capture-pane -p -e -t 0)
  grep -qF $'normal_attr=1e \e[1m Sample' <<<"$plain" ||
    { echo "$plain" | cat -v >&2; fail "no bright sample under NO_COLOR"; }
  ! grep -qE $'\e\\[([0-9;]*;)?(3[0-8]|4[0-8]|9[0-7]|10[0-7])[;m]' <<<"$plain" ||
    { echo "$plain" | cat -v >&2; fail "colours under NO_COLOR"; }
  echo "pztune end to end (show): PASS"
  exit 0
fi

if [ "$scenario" = two ]; then
  fail() {
    echo "FAIL (two): $*" >&2
    for t in a b c; do shown "$t" >&2 2>/dev/null || true; done
    exit 1
  }
  # Runs pztune on the form in session NAME and prints its status at the
  # end.
  start_form() {
    T -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -s "$1" \
      "cd '$dir' && '$pztune' PZ.EXE; echo \"EXIT=\$?\"; sleep 120"
  }
  shown() { T capture-pane -p -t "$1"; }
  wait_in() {  # wait_in NAME TEXT
    local deadline=$((SECONDS + 20))
    until shown "$1" | grep -qF -- "$2"; do
      [ "$SECONDS" -lt "$deadline" ] || fail "no \"$2\" in $1"
      sleep 0.05
    done
  }
  keys_in() {  # keys_in NAME KEY...
    local name=$1
    shift
    T send-keys -t "$name" "$@"
  }
  # A missing or cut PZ.EXE prints a line that no expected list matches.
  changes() { byte_changes PZ.ORIG PZ.EXE; }
  cd "$dir"
  # Two pztunes read the same block; the first F2 wins, the second finds
  # the block changed and writes nothing.
  start_form a
  start_form b
  wait_in a "F10 Quit"
  wait_in b "F10 Quit"
  keys_in a 2 Tab 1
  keys_in b Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab 2 f
  wait_in b "2f"
  keys_in a F2
  wait_in a "EXIT=0"
  shown a | grep -qF "Program has been updated." || fail "a: no update"
  keys_in b F2
  wait_in b "EXIT=0"
  shown b | grep -qF "Error re-writing program PZ.EXE." || fail "b: not refused"
  swapped=$'23478 1 2\n23485 2 1'
  [ "$(changes)" = "$swapped" ] || fail "after a and b: $(changes)"
  # A --set runs from the shell while a form is open, and F2 then keeps
  # what the --set wrote.
  start_form c
  wait_in c "F10 Quit"
  keys_in c Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab 2 f
  wait_in c "2f"
  "$pztune" --set title_attr=17 PZ.EXE 2>err.txt || fail "--set: status $?"
  keys_in c F2
  wait_in c "EXIT=0"
  shown c | grep -qF "Error re-writing program PZ.EXE." || fail "c: not refused"
  [ "$(changes)" = $'23473 160 27\n'"$swapped" ] ||
    fail "after --set and c: $(changes)"
  echo "pztune end to end (two): PASS"
  exit 0
fi

if [ "$scenario" = print ]; then
  cd "$dir"
  fail() {
    echo "FAIL (print): $*" >&2
    screen >&2
    exit 1
  }
  # The screen as the pane shows it, without the blanks at the ends.
  rows() { screen | sed 's/ *$//'; }
  # Prints the text of print N after checking that its picture is there.
  printed() {  # printed N
    local name
    name=$(printf 'prtsc-%03d' "$1")
    wait_file "$name.svg" || fail "no $name.svg"
    head -c 5 "$name.svg" | grep -qF '<svg ' || fail "$name.svg is no SVG"
    sed 's/ *$//' "$name.txt"
  }
  start 80 25 "cd '$dir' && '$pztune' PZ.EXE; echo \"EXIT=\$?\"; sleep 120"
  wait_for "F10 Quit" 20 || exit 1
  # Ctrl-Alt-P stands in for PrtSc, which tmux cannot send.
  T send-keys -t 0 C-M-p
  [ "$(printed 1)" = "$(rows)" ] || fail "print 1 is not the form"
  T send-keys -t 0 F1
  wait_for "Help for DOS Peruza Customization" 5 || exit 1
  T send-keys -t 0 C-M-p
  [ "$(printed 2)" = "$(rows)" ] || fail "print 2 is not the help page"
  T send-keys -t 0 Enter
  wait_for "Possible values" 5 || exit 1
  T send-keys -t 0 Enter
  wait_for "F10 Quit" 5 || exit 1
  T send-keys -t 0 F10
  wait_for "EXIT=0" 10 || exit 1
  cmp -s PZ.ORIG PZ.EXE || fail "the file changed"
  expect_eq "the prints" "$(ls -A | grep prtsc | tr '\n' ' ')" \
    "prtsc-001.svg prtsc-001.txt prtsc-002.svg prtsc-002.txt "
  echo "pztune end to end (print): PASS"
  exit 0
fi

if [ "$scenario" = drives ]; then
  cd "$dir"
  fail() {
    echo "FAIL (drives): $*" >&2
    screen >&2
    exit 1
  }
  # On the form of C:PZ.EXE, Help and Page/Half are swapped, and F2 writes
  # PZ.EXE.
  start 80 25 "cd '$dir' && '$pztune' C:PZ.EXE; echo \"EXIT=\$?\"; sleep 120"
  wait_for "F10 Quit" 20 || exit 1
  T send-keys -t 0 2 Tab 1 F2
  wait_for "EXIT=" 20 || exit 1
  screen | grep -qx "EXIT=0" || fail "the form's exit status"
  screen | grep -qF "Program has been updated." || fail "no update message"
  swapped=$'23478 1 2\n23485 2 1'
  expect_eq "C:PZ.EXE after F2" "$(byte_changes PZ.ORIG PZ.EXE)" "$swapped"
  # --show C:PZ.EXE on the terminal shows the block as it is now.
  "$pztune" --show PZ.EXE >want.txt || fail "--show PZ.EXE: status $?"
  new_server
  start 80 25 "cd '$dir' && '$pztune' --show C:PZ.EXE; echo \"EXIT=\$?\"; sleep 120"
  wait_for "EXIT=" 20 || exit 1
  expect_eq "--show C:PZ.EXE" "$(screen | grep -v '^$' | sed 's/ .*//')" \
    "$(cat want.txt)"$'\nEXIT=0'
  # A: has no folder, so the program name, as typed, is not found.
  new_server
  start 80 25 "cd '$dir' && '$pztune' A:PZ.EXE; echo \"EXIT=\$?\"; sleep 120"
  wait_for "EXIT=" 20 || exit 1
  screen | grep -qx "Parameter error, program A:PZ.EXE not found." ||
    fail "no parameter error for A:PZ.EXE"
  screen | grep -qx "EXIT=1" || fail "A:PZ.EXE: the exit status"
  # A: gets a folder, through the option and through the variable.
  mkdir floppy
  cp PZ.ORIG floppy/PZ.EXE
  "$pztune" --show PZ.ORIG >orig.txt
  "$pztune" --drive=A:floppy --show A:PZ.EXE </dev/null >a.txt 2>&1 ||
    fail "--drive: status $?: $(cat a.txt)"
  expect_eq "--drive=A:floppy --show A:PZ.EXE" "$(cat a.txt)" "$(cat orig.txt)"
  DOSUTILS_DRIVES="A:$dir/floppy;A:" "$pztune" --show pz.exe </dev/null >a.txt 2>&1 ||
    fail "DOSUTILS_DRIVES: status $?: $(cat a.txt)"
  expect_eq "DOSUTILS_DRIVES=A:...;A: --show pz.exe" "$(cat a.txt)" "$(cat orig.txt)"
  # C: is the host's file system, with the working folder as its current
  # directory. An absolute path, a path with "..", and C:\ followed by the
  # whole path reach the same file as on the host; A: keeps its own folder.
  mkdir sub
  for name in "$dir/floppy/PZ.EXE" "../floppy/PZ.EXE" "C:..\\floppy\\pz.exe" \
      "C:\\${dir#/}/floppy/PZ.EXE"; do
    (cd sub && "$pztune" --show "$name" </dev/null >../a.txt 2>&1) ||
      fail "--show $name: status $?: $(cat a.txt)"
    expect_eq "--show $name" "$(cat a.txt)" "$(cat orig.txt)"
  done
  "$pztune" --drive=A:floppy --show 'A:..\PZ.ORIG' </dev/null >a.txt 2>&1 &&
    fail "A:..\\PZ.ORIG left A:'s folder: $(cat a.txt)"
  expect_eq "files with a colon" "$(find "$dir" -name '*:*')" ""
  expect_eq "the files" "$(find "$dir" -name 'PZ*' | sort | tr '\n' ' ')" \
    "$dir/PZ.EXE $dir/PZ.ORIG $dir/floppy/PZ.EXE "
  ((failures == 0)) || exit 1
  echo "pztune end to end (drives): PASS"
  exit 0
fi

# The pane stays after the program so that its last output can be read.
start 80 25 "cd '$dir' && '$pztune' PZ.EXE; echo \"EXIT=\$?\"; sleep 120"

wait_for "DOS Peruza Customization V1.12a" 20 || exit 1
wait_for "F10 Quit" 5 || exit 1
# Help gets 2 and Page/Half gets 1, and then nine Tabs lead on to "Normal
# text".
T send-keys -t 0 2 Tab 1 Tab Tab Tab Tab Tab Tab Tab Tab Tab 2 f
wait_for "2f" 5 || exit 1
# byte_changes prints the 1-based offset and the old and new bytes in
# octal. The block is at 23456 + 15, with normal_attr at 23471 and the
# first two key numbers at 23477 and 23484.
case "$scenario" in
  update)
    T send-keys -t 0 F2
    expected=$'23472 36 57\n23478 1 2\n23485 2 1'
    ;;
  quit)
    T send-keys -t 0 F10
    expected=""
    ;;
  help)
    T send-keys -t 0 F1
    wait_for "- 1 -" 5 || exit 1
    T send-keys -t 0 Enter
    wait_for "- 2 -" 5 || exit 1
    # The keys are typed more than the Esc timeout apart. If they had ended
    # the page, F1 would open the help again and F10 would not end the
    # program.
    T send-keys -t 0 Escape
    sleep 0.3
    T send-keys -t 0 q F1 F10
    expected=""
    ;;
  *)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
wait_for "EXIT=" 20 || exit 1

out=$(screen)
bad=0
grep -qx "EXIT=0" <<<"$out" || { echo "exit status is not 0" >&2; bad=1; }
if [ "$scenario" = update ]; then
  grep -qF "Program has been updated." <<<"$out" ||
    { echo "no update message" >&2; bad=1; }
elif grep -q "Program\|rror" <<<"$out"; then
  echo "unexpected message" >&2
  bad=1
fi
# A missing or cut PZ.EXE fails with byte_changes' own line.
if ! changed=$(byte_changes "$dir/PZ.ORIG" "$dir/PZ.EXE") ||
  [ "$changed" != "$expected" ]; then
  echo "changed bytes:" >&2
  echo "$changed" >&2
  bad=1
fi
if [ "$bad" -ne 0 ]; then
  echo "$out" >&2
  exit 1
fi
echo "pztune end to end ($scenario): PASS"
