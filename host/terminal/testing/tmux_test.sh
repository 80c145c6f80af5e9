#!/usr/bin/env bash
# End-to-end tests of the terminal front end. pckeys and the probe program
# run in a real tmux, where send-keys types and capture-pane reads. Each
# case runs on a private tmux server, and every wait has a deadline.
#
#   tmux_test.sh PCKEYS PROBE KEYMAP CASE
#
# Exits 0 if the case passes, 1 if it fails, 2 for an unknown case, and 77
# (skipped) if the case needs tmux and tmux is not installed.
set -u

PCKEYS=$1
PROBE=$2
KEYMAP=$3
CASE=$4

TEST_NAME="pc-terminal-test-$CASE"
# shellcheck source=tmux_lib.sh
source "$(dirname "$0")/tmux_lib.sh"
tmux_conf extended

# shellcheck source=keymap_run.sh
source "$(dirname "$0")/keymap_run.sh"

case_keymap() { keymap_run tmux-256color 1; }
# The Linux console's description has no smkx, but the application keypad
# is asked for anyway. Its Back-Tab is Esc Tab (kcbt), which are also the
# bytes of Alt-Tab, and the description's key wins. It numbers the
# function keys as the VT220 does, where F11 and F12 send the bytes of
# Shift-F1 and Shift-F2 (tmux sends its F12 that way), and Ctrl-F11 stands
# in for nothing.
case_keymap_linux() {
  keymap_run linux 0 M-Tab=0F00:0F00:Back-Tab F12=5500:5500:Shift-F2 \
    C-F11=8900:none:Ctrl-F11
}
case_keymap_screen() { keymap_run screen-256color 1; }

case_states() {
  need_tmux
  start 80 25 "$(wrapped "$PCKEYS")"
  wait_for "Insert off   Caps Lock off" || return
  T send-keys -t 0 IC
  wait_for "$(state_line 1 52E0 5200 Ins 0080 on off)" || return
  wait_for "Insert on    Caps Lock off" || return
  # F11 gives no key word. The next keys show Caps Lock on, with the case
  # of letters swapped as the PC's keyboard handler does.
  T send-keys -t 0 F11
  T send-keys -t 0 -l aB
  wait_for "$(state_line 2 1E41 1E41 A 00C0 on on)" || return
  # With Caps Lock on, a small b is typed with Shift held.
  wait_for "$(state_line 3 3062 3062 b 00C2 on on)" || return
  wait_for "Insert on    Caps Lock on" || return
  T send-keys -t 0 F11 IC
  T send-keys -t 0 -l c
  wait_for "$(state_line 4 52E0 5200 Ins 0000 off off)" || return
  wait_for "$(state_line 5 2E63 2E63 c 0000 off off)" || return
  # F12 calls the Ctrl-Break routine, then 0000h arrives.
  T send-keys -t 0 F12
  wait_for "$(key_line 6 0000 0000 "Ctrl-Break (null key)")" || return
  wait_for "Ctrl-Break routine calls: 1" || return
  # pckeys has its own Ctrl-Break routine, so SIGINT is an emulated
  # Ctrl-Break and does not end it.
  local pid
  pid=$(pgrep -P "$(flag pane_pid)" -x pckeys)
  kill -INT "$pid"
  wait_for "Ctrl-Break routine calls: 2" || return
  T send-keys -t 0 -l x
  wait_for "$(key_line 8 2D78 2D78 x)" || return
  T send-keys -t 0 Escape
  wait_for "$(key_line 9 011B 011B Esc)" || return
  T send-keys -t 0 Escape
  expect_restored 0
}

case_paste() {
  need_tmux
  start 80 25 "$(wrapped "PCKEYS_LOG=$WORK/keys $PCKEYS")"
  wait_for "AH=00h Name" || return
  # More keys arrive at once than the keyboard buffer holds. The rest wait
  # and follow, with none lost and none out of order.
  local text=thequickbrownfoxjumpsoverthelazydog0123456789 want="" i
  local -A word_of=()
  while IFS=$'\t' read -r how keys _ _ _ word _; do
    [ "$how" == lit ] && word_of[$keys]=$word
  done <"$KEYMAP"
  # The log has a line for each key: both words, and no key held.
  for ((i = 0; i < ${#text}; i++)); do
    want+="${word_of[${text:i:1}]} ${word_of[${text:i:1}]} 0000"$'\n'
  done
  T send-keys -t 0 -l "$text"
  wait_for "$(key_line ${#text} 0A39 0A39 9)" || return
  expect_eq "key words of the paste" "$(cat "$WORK/keys")" "${want%$'\n'}"
  T send-keys -t 0 Escape
  wait_for "$(key_line $((${#text} + 1)) 011B 011B Esc)" || return
  T send-keys -t 0 Escape
  expect_restored 0
  # A paste of 10,000 characters is more than the terminal's input queue
  # holds. Read one key at a time, all of it still comes, in order.
  new_server
  rm -f "$WORK/keys" "$WORK/before" "$WORK/after"
  start 80 25 "$(wrapped "PCKEYS_LOG=$WORK/keys $PCKEYS")"
  wait_for "AH=00h Name" || return
  local long=""
  for ((i = 0; i < 10000; i++)); do long+=${text:i % ${#text}:1}; done
  # The lines for the whole text, then those for the piece it ends with.
  local words=""
  for ((i = 0; i < 10000 / ${#text}; i++)); do words+=$want; done
  for ((i = 0; i < 10000 % ${#text}; i++)); do
    words+="${word_of[${text:i:1}]} ${word_of[${text:i:1}]} 0000"$'\n'
  done
  printf '%s' "$long" >"$WORK/paste"
  T load-buffer "$WORK/paste"
  T paste-buffer -t 0
  wait_for "$(key_line 10000 "${word_of[${long:9999:1}]}" "${word_of[${long:9999:1}]}" "${long:9999:1}")" 30 || return
  expect_eq "key words of the long paste" "$(cat "$WORK/keys")" "${words%$'\n'}"
  T send-keys -t 0 Escape
  wait_for "$(key_line 10001 011B 011B Esc)" || return
  T send-keys -t 0 Escape
  expect_restored 0
}

# Keys typed while the program is stopped (SIGSTOP) wait in the terminal.
# After SIGCONT, each check for a key takes the next one, and F12's
# Ctrl-Break comes in its turn.
case_typeahead() {
  need_tmux
  start 80 25 "$(wrapped "$PCKEYS")"
  wait_for "AH=00h Name" || return
  local pid
  pid=$(program_pid pckeys) || {
    fail "no pckeys process"
    return
  }
  kill -STOP "$pid"
  T send-keys -t 0 a F12 b
  sleep 0.2
  kill -CONT "$pid"
  wait_for "$(key_line 3 3062 3062 b)" || return
  local want
  want=" pckeys: the PC key words of the keys you press
 Esc twice in a row ends.  F12 is Ctrl-Break, F11 toggles Caps Lock.
 Shift-F11, Shift-F12 and Ctrl-Shift-F11 are the keypad's -, + and *.
   No.  AH=10h AH=00h Name                        AH=12h Insert  Caps Lock
$(state_line 1 1E61 1E61 a 0000 off off)
$(state_line 2 0000 0000 "Ctrl-Break (null key)" 0104 off off)
$(state_line 3 3062 3062 b 0000 off off)"
  local row
  for row in {7..24}; do want+=$'\n'; done
  want+=" Insert off   Caps Lock off   Ctrl-Break routine calls: 1   Video mode 3"
  wait_screen "keys typed while stopped" "$want" || return
  T send-keys -t 0 Escape
  wait_for "$(key_line 4 011B 011B Esc)" || return
  T send-keys -t 0 Escape
  expect_restored 0
}

# On a terminal that answers the kitty protocol's query, the answer is not
# a key, and keys typed before or after it come as typed.
case_kitty_query() {
  need_tmux
  local ahead n want
  # The fields are: the keys typed with the command, before the screen
  # shows (they are taken first, and the query is asked after them) | the
  # number that x then gets | the key words.
  while IFS='|' read -r ahead n want; do
    new_server
    rm -f "$WORK/kitty" "$WORK/keys" "$WORK/before" "$WORK/after"
    start 80 25 "$(interactive_shell "$WORK")"
    wait_for '$' || return
    answer_kitty_query "$WORK/kitty"
    # shellcheck disable=SC2086
    T send-keys -t 0 "stty -g >$WORK/before; PCKEYS_LOG=$WORK/keys $PCKEYS; echo EXIT=\$?; stty -g >$WORK/after" Enter $ahead
    wait_for "AH=00h Name" || return
    wait_log "$WORK/kitty" $'query\npush' || return
    T send-keys -t 0 -l x
    wait_for "$(key_line "$n" 2D78 2D78 x)" || return
    T send-keys -t 0 Escape
    wait_for "$(key_line $((n + 1)) 011B 011B Esc)" || return
    T send-keys -t 0 Escape
    expect_restored 0
    expect_eq "key words (typed ahead: '$ahead')" "$(tr '\n' ' ' <"$WORK/keys")" "$want"
    wait_log "$WORK/kitty" $'query\npush\npop'
  done <<'EOF'
|1|2D78 2D78 0000 011B 011B 0000 011B 011B 0000 
a b|3|1E61 1E61 0000 3062 3062 0000 2D78 2D78 0000 011B 011B 0000 011B 011B 0000 
EOF
}

# signal_case SIGNAL MODE KEY STATUS: the probe waits in MODE. SIGNAL (or
# KEY if SIGNAL is -) ends it with STATUS, and the terminal comes back.
signal_case() {
  local sig=$1 mode=$2 key=$3 status=$4
  new_server
  rm -f "$WORK/pid" "$WORK/before" "$WORK/after"
  start 80 25 "$(wrapped "$PROBE $mode $WORK/pid")"
  wait_for "probe: $mode" || return
  expect_eq "alternate screen while waiting ($sig)" "$(flag alternate_on)" 1
  if [ "$sig" == - ]; then
    T send-keys -t 0 -l "$key"
  else
    wait_file "$WORK/pid" || return
    kill "-$sig" "$(cat "$WORK/pid")"
  fi
  expect_restored "$status"
}

case_signals() {
  need_tmux
  signal_case TERM wait - 143
  signal_case HUP wait - 129
  signal_case INT wait - 130
  signal_case QUIT wait - 131
  signal_case - crash s 139
  signal_case - crash a 134
  signal_case - wait q 0
}

case_redirect() {
  need_tmux
  # Redirected standard streams do not move the screen off the terminal.
  start 80 25 "$(wrapped "$PCKEYS >$WORK/out 2>$WORK/err")"
  wait_for "AH=00h Name" || return
  T send-keys -t 0 -l q
  wait_for "$(key_line 1 1071 1071 q)" || return
  T send-keys -t 0 Escape
  wait_for "$(key_line 2 011B 011B Esc)" || return
  T send-keys -t 0 Escape
  expect_restored 0
  expect_eq "standard output" "$(cat "$WORK/out")" ""
  expect_eq "standard error" "$(cat "$WORK/err")" ""
}

case_stream() {
  need_tmux
  # Before the program writes to its streams, the terminal is given back,
  # so the lines land on the normal screen. Then the screen comes back.
  start 80 25 "$(wrapped "$PROBE stream")"
  wait_for "probe: stream" || return
  T send-keys -t 0 -l k
  wait_for "probe: back" || return
  expect_eq "alternate screen after the writes" "$(flag alternate_on)" 1
  T send-keys -t 0 -l k
  expect_restored 3
  local text
  text=$(screen)
  grep -qx "to standard output" <<<"$text" || fail "standard output line lost"
  grep -qx "to standard error" <<<"$text" || fail "standard error line lost"
}

case_size() {
  need_tmux
  start 70 20 "$(wrapped "$PCKEYS")"
  wait_for "The terminal is 70x20; this program needs 80x25." || return
  # Keys typed while the screen cannot be shown are not taken.
  T send-keys -t 0 -l z
  sleep 0.2
  T resize-window -t 0 -x 80 -y 25
  wait_for "AH=00h Name" || return
  T send-keys -t 0 -l a
  wait_for "$(key_line 1 1E61 1E61 a)" || return
  T resize-window -t 0 -x 100 -y 30
  sleep 0.2
  wait_for "$(key_line 1 1E61 1E61 a)" || return
  T resize-window -t 0 -x 80 -y 24
  wait_for "The terminal is 80x24; this program needs 80x25." || return
  T resize-window -t 0 -x 80 -y 25
  wait_for "$(key_line 1 1E61 1E61 a)" || return
  T send-keys -t 0 Escape
  wait_for "$(key_line 2 011B 011B Esc)" || return
  T send-keys -t 0 Escape
  expect_restored 0
}

case_screen() {
  need_tmux
  start 80 25 "$(wrapped "$PROBE charset")"
  wait_for "mode 3" || return
  local -a rows=(
    ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'
    ' !"#$%&'"'"'()*+,-./0123456789:;<=>?'
    '@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_'
    '`abcdefghijklmnopqrstuvwxyz{|}~⌂'
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ'
    'áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐'
    '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀'
    $'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\xc2\xa0'
  )
  local text i
  text=$(screen)
  for i in 0 1 2 3 4 5 6 7; do
    expect_eq "glyphs of codes $((i * 32))..$((i * 32 + 31))" \
      "$(sed -n "$((i + 1))p" <<<"$text")" "${rows[$i]}"
  done
  expect_eq "bottom-right cell" "$(sed -n 25p <<<"$text")" \
    "$(printf '%79sZ' '')"
  # The colours are 1Fh bright white on blue, 6Eh yellow on brown and CFh
  # blinking bright white on red, in the colours of the 256-colour palette
  # nearest the PC's.
  local colours
  colours=$(T capture-pane -p -e -t 0 | sed -n 10p)
  for want in $'\e[38;5;231m\e[48;5;19mBlue' $'\e[38;5;227m\e[48;5;130mYellow' \
    $'\e[5m\e[38;5;231m\e[48;5;124mBlink'; do
    grep -qF -- "$want" <<<"$colours" || fail "colours: no $(cat -v <<<"$want") in $(cat -v <<<"$colours")"
  done
  expect_eq "cursor position" "$(flag cursor_x),$(flag cursor_y)" "20,12"
  expect_eq "cursor visible" "$(flag cursor_flag)" 1
  T send-keys -t 0 -l k
  local deadline=$((SECONDS + 5))
  while [ "$(flag cursor_x)" != 21 ] && ((SECONDS < deadline)); do sleep 0.05; done
  expect_eq "insert-shape cursor position" "$(flag cursor_x),$(flag cursor_y)" "21,12"
  T send-keys -t 0 -l k
  deadline=$((SECONDS + 5))
  while [ "$(flag cursor_flag)" != 0 ] && ((SECONDS < deadline)); do sleep 0.05; done
  expect_eq "cursor hidden by shape 2000h" "$(flag cursor_flag)" 0
  T send-keys -t 0 -l k
  expect_restored 0
  # A terminal without colours gets the monochrome mode 7.
  new_server
  start 80 25 "$(wrapped "TERM=vt100 $PROBE charset")"
  wait_for "mode 7" || return
  T send-keys -t 0 -l kkk
  wait_for "EXIT=0" || return
}

case_console() {
  need_tmux
  # In a terminal, a console program's last screen lines stay readable.
  start 80 25 "$(wrapped "$PROBE console")"
  wait_for "prompt>" || return
  T send-keys -t 0 -l hello
  T send-keys -t 0 Enter
  expect_restored 0
  local text
  text=$(screen)
  for line in "first line" "second line" "prompt> hello" "bye"; do
    grep -qx -- "$line" <<<"$text" || fail "console line '$line' not left on the screen"
  done
}

# With its defaults, GNU screen ignores the alternate screen (its
# altscreen setting is off). A console program's last lines stay as on a
# terminal without an alternate screen, above the shell's next lines, with
# nothing written twice or run together.
case_gnu_screen() {
  need_tmux
  if ! type -P screen >/dev/null; then
    [ -n "${CI:-}" ] && { fail "screen is not installed (scripts/deps.sh --tests installs it)"; return; }
    echo "screen is not installed: skipped"
    exit 77
  fi
  printf '%s\n' "startup_message off" "altscreen off" "term screen-256color" \
    >"$WORK/screenrc"
  start 80 25 "cd $WORK; env PS1='$ ' HISTFILE=/dev/null SCREENDIR=$WORK/screens \
    screen -c $WORK/screenrc bash --norc --noprofile -i"
  wait_for '$' || return
  T send-keys -t 0 -l "$PROBE console; echo EXIT=\$?"
  T send-keys -t 0 Enter
  wait_for "prompt>" || return
  T send-keys -t 0 -l hello
  T send-keys -t 0 Enter
  wait_screen "after the program under screen" "first line
second line
$(printf '=%.0s' {1..80})

prompt> hello
bye
EXIT=0
\$"
}

# Standard input that is not a terminal. Nothing here needs tmux.
case_pipe() {
  local out err status
  # A console program's text goes to standard output as plain lines. LF,
  # CR and CR LF each end one answer.
  out=$(printf 'hello\r\nrest\n' | "$PROBE" console 2>"$WORK/err")
  status=$?
  expect_eq "console status" "$status" 0
  local rule
  rule=$(printf '=%.0s' {1..80})
  expect_eq "console lines" "$out" "first line"$'\n'"second line"$'\n'"$rule"$'\n\n'"prompt> hello"$'\n'"bye"
  expect_eq "console stderr" "$(cat "$WORK/err")" ""
  # Input that ends while the program waits gives a message and status 2.
  out=$(printf 'hel' | "$PROBE" console 2>"$WORK/err")
  status=$?
  expect_eq "ended input status" "$status" 2
  expect_eq "ended input lines" "$out" "first line"$'\n'"second line"$'\n'"$rule"$'\n\n'"prompt> hel"
  expect_eq "ended input message" "$(cat "$WORK/err")" \
    "terminal_probe: input ended while the program was waiting for a key"
  # pckeys reads the same way. Esc is sent as the kitty protocol's
  # CSI 27 u, since a script's bytes come without pauses.
  "$PCKEYS" <<<$'ab\e[27u\e[27u' >"$WORK/out" 2>"$WORK/err"
  expect_eq "pckeys status" "$?" 0
  expect_eq "pckeys output" "$(cat "$WORK/out" "$WORK/err")" ""
  "$PROBE" stream </dev/null >"$WORK/out" 2>"$WORK/err"
  expect_eq "empty input status" "$?" 2
  expect_eq "empty input message" "$(cat "$WORK/err")" \
    "terminal_probe: input ended while the program was waiting for a key"
}

run_case "$CASE"
