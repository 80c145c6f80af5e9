# Shell helpers for end-to-end tests in a real tmux, sourced by the test
# scripts. Each test runs on private tmux servers whose sockets are in a
# scratch folder, WORK. The folder is removed at exit, also when the test
# fails or is stopped by a signal, since tmux leaves its socket file behind
# when its server ends. Every wait has a deadline.
#
#   TEST_NAME=<unique name>; source tmux_lib.sh
#   tmux_conf [extended]   # writes $WORK/tmux.conf (extended-keys with the argument)
#   start 80 25 "command"; wait_for "text"; expect_eq what actual expected
#   start 80 25 "$(wrapped_in DIR command)"; expect_terminal_back what 0
#   start 80 25 "$(interactive_shell DIR)"; answer_kitty_query LOG
#   start 80 25 "$(wrapped COMMAND)"; wait_for "$(key_line 1 1E61 1E61 a)"; expect_restored 0
#   run_case "$CASE" [tmux]    # at the end: runs case_$CASE and reports

# The programs' screen and drives depend on these variables. The tests set
# what they need themselves, whatever terminal (or GNU screen) runs them.
unset COLORTERM STY NO_COLOR DOSUTILS_PALETTE DOSUTILS_ALTSCREEN DOSUTILS_DRIVES
WORK=$(mktemp -d "${TMPDIR:-/tmp}/${TEST_NAME:-tmux-test}.XXXXXX")
TMUX_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SERVERS=0
SOCKET="$WORK/tmux-0"
T() { tmux -S "$SOCKET" "$@"; }
# Ends the tmux server, removes its socket and chooses a fresh socket name
# for the next start.
new_server() {
  T kill-server >/dev/null 2>&1 || true
  rm -f "$SOCKET"
  SERVERS=$((SERVERS + 1))
  SOCKET="$WORK/tmux-$SERVERS"
}
cleanup() {
  T kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
# A signal ends the test through its EXIT trap.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Exits 77 (skipped) when tmux is not installed.
need_tmux() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipped"
    exit 77
  fi
}

# Writes the tmux configuration of the tests: a full-size pane without a
# status line, which stays after its command ends. With an argument, it
# also turns on extended keys, so that Ctrl-Enter and Ctrl-Backspace get
# codes of their own.
tmux_conf() {
  {
    [ $# -gt 0 ] && echo "set -s extended-keys on"
    cat <<'CONF'
set -s escape-time 10
set -g status off
set -g default-terminal tmux-256color
set -g remain-on-exit on
CONF
  } >"$WORK/tmux.conf"
}

# start WIDTH HEIGHT COMMAND: starts a new session that runs COMMAND
# through sh.
start() {
  local w=$1 h=$2
  shift 2
  T -f "$WORK/tmux.conf" new-session -d -x "$w" -y "$h" "$*"
}

screen() { T capture-pane -p -t 0 2>/dev/null; }
flag() { T display -p -t 0 "#{$1}"; }

# wait_for TEXT [SECONDS]: waits until the screen shows TEXT (a fixed
# string).
wait_for() {
  local text=$1 limit=${2:-10}
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  fail "no '$text' on the screen within ${limit}s; the screen:"
  screen | sed 's/^/    | /'
  return 1
}

# wait_change BEFORE [SECONDS]: waits until the screen is no longer BEFORE,
# that is, until a typed key has been taken and shown.
wait_change() {
  local before=$1 limit=${2:-10}
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    [ "$(screen)" != "$before" ] && return 0
    sleep 0.05
  done
  fail "the screen did not change within ${limit}s; the screen:"
  screen | sed 's/^/    | /'
  return 1
}

# wait_still [SECONDS]: waits until two captures of the screen 0.1 s apart
# agree, that is, until a redraw has ended.
wait_still() {
  local limit=${1:-10} last now
  local deadline=$((SECONDS + limit))
  last=$(screen)
  while ((SECONDS < deadline)); do
    sleep 0.1
    now=$(screen)
    [ "$now" == "$last" ] && return 0
    last=$now
  done
  fail "the screen did not settle within ${limit}s"
  return 1
}

# wait_signal_taken PID SIGNAL_NUMBER: waits until the signal is no longer
# pending for the process (its handler has run) and the process still
# exists.
wait_signal_taken() {
  local pid=$1 bit=$((1 << ($2 - 1))) deadline=$((SECONDS + 10))
  local thread shared
  while ((SECONDS < deadline)); do
    thread=$(awk '$1 == "SigPnd:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
    shared=$(awk '$1 == "ShdPnd:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
    if [ -z "$thread" ] || [ -z "$shared" ]; then
      fail "process $pid ended on signal $2"
      return 1
    fi
    (((16#$thread | 16#$shared) & bit)) || return 0
    sleep 0.05
  done
  fail "process $pid did not take signal $2"
  return 1
}

# wait_file FILE: waits until FILE exists and is not empty.
wait_file() {
  local deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  fail "$1 did not appear"
  return 1
}

expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  [ "$2" == "$3" ] || fail "$1: got '$2', expected '$3'"
}

# wait_screen WHAT EXPECTED [SECONDS]: waits until the whole screen is
# EXPECTED, with its rows' trailing blanks and the empty rows at the bottom
# removed.
wait_screen() {
  local what=$1 want=$2 limit=${3:-10} now
  local deadline=$((SECONDS + limit))
  while ((SECONDS < deadline)); do
    now=$(screen)
    [ "$now" == "$want" ] && return 0
    sleep 0.05
  done
  fail "$what: the screen differs (- expected, + shown):"
  diff <(echo "$want") <(echo "$now") | sed 's/^/    | /'
  return 1
}

# Prints a shell line that runs COMMAND in DIR and records its exit status
# and the tty modes before and after it (in $WORK/before and $WORK/after).
wrapped_in() {  # wrapped_in DIR COMMAND...
  local dir=$1
  shift
  echo "cd $dir; ulimit -c 0; stty -g >$WORK/before; $*; echo EXIT=\$?; stty -g >$WORK/after; sleep 60"
}

# Checks, after a program has ended, its exit status and that the terminal
# is as it was: the same tty modes, the normal screen, the cursor shown and
# the keypad modes off.
expect_terminal_back() {  # expect_terminal_back WHAT EXIT_STATUS
  wait_for "EXIT=$2" || return
  expect_eq "$1: normal screen" "$(flag alternate_on)" 0
  expect_eq "$1: cursor shown" "$(flag cursor_flag)" 1
  expect_eq "$1: application keypad" "$(flag keypad_flag)" 0
  expect_eq "$1: application cursor keys" "$(flag keypad_cursor_flag)" 0
  wait_file "$WORK/after" || return
  if ! cmp -s "$WORK/before" "$WORK/after"; then
    fail "$1: tty modes differ after the program:"
    diff "$WORK/before" "$WORK/after" | sed 's/^/    | /'
  fi
}

# Prints the id of the process NAME whose parent is the pane's command.
program_pid() {  # program_pid NAME
  local deadline=$((SECONDS + 10)) pid
  while ((SECONDS < deadline)); do
    pid=$(pgrep -P "$(flag pane_pid)" -x "$1" | head -1)
    if [ -n "$pid" ]; then
      echo "$pid"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Makes the pane answer the kitty protocol's query from now on, as a
# terminal that speaks the protocol does, and log the query and each push
# and pop of the flags to LOG.
answer_kitty_query() {  # answer_kitty_query LOG
  T pipe-pane -t 0 -IO "bash $TMUX_LIB_DIR/kitty_terminal.sh $1"
}

# wait_log FILE TEXT: waits until FILE holds exactly TEXT.
wait_log() {
  local deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    [ "$(cat "$1" 2>/dev/null)" == "$2" ] && return 0
    sleep 0.05
  done
  fail "$1 is '$(cat "$1" 2>/dev/null)', expected '$2'"
  return 1
}

# Prints the command of an interactive bash in DIR, without start-up files
# and with the prompt "$ ".
interactive_shell() {  # interactive_shell DIR
  echo "cd $1; env PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i"
}

# Prints the line that pckeys shows for its key number n: the key's AH=10h
# word, its AH=00h word (or none) and its name. state_line adds the AH=12h
# flags and the Insert and Caps Lock states.
key_line() {  # key_line N WORD10 WORD00 NAME
  local standard=$3
  [ "$standard" == none ] || standard+=h
  printf '%6d  %sh  %-5s  %-26s' "$1" "$2" "$standard" "$4"
}
state_line() {  # state_line N WORD10 WORD00 NAME FLAGS INSERT CAPS
  printf '%s  %sh  %-6s  %s' "$(key_line "$1" "$2" "$3" "$4")" "$5" "$6" "$7"
}

# Prints a shell line that records the terminal's modes before and after
# COMMAND, and its exit status on a line of its own (without an alternate
# screen, the shell goes on where the program left the cursor).
wrapped() {
  echo "ulimit -c 0; stty -g >$WORK/before; $*; s=\$?; echo; echo EXIT=\$s; stty -g >$WORK/after; sleep 60"
}

# Checks, after a program has ended, its exit status and that the normal
# screen, the keypad modes and the tty modes are as they were.
expect_restored() {  # expect_restored EXIT_STATUS
  expect_terminal_back "after the program" "$1"
}

# run_case CASE [tmux]: runs the function case_CASE and exits 0 if it
# passes and 1 if it fails. With "tmux", it exits 77 (skipped) if tmux is
# not installed. A case that the script lacks fails at once (status 2),
# whatever is installed, so that a misspelt case in a list cannot pass.
run_case() {
  if ! declare -F "case_$1" >/dev/null; then
    echo "FAIL: unknown case '$1'"
    exit 2
  fi
  [ "${2:-}" == tmux ] && need_tmux
  "case_$1"
  if ((failures > 0)); then
    echo "$1: $failures failure(s)"
    exit 1
  fi
  echo "$1: passed"
}
