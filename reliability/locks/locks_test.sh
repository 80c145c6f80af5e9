#!/usr/bin/env bash
# Tests the programs' saves for real, from a script, while other programs
# use the same files.
#
# Usage: locks_test.sh PZTUNE SETUP MAKE_SAMPLE_VIEWER LOCK_HOLDER SHIM
#                      STALLED_TERMINAL CASE
#
# The arguments are the built programs and test tools (CTest passes them),
# and CASE is one of the cases below. The script needs the helpers of
# host/terminal/testing/tmux_lib.sh; the permission case needs root.
#   set_race          Two setup --set runs on one file at once, 100 rounds,
#                     starting from an existing file and from none. Both
#                     changes must be in the file every time.
#   pztune_race       Two pztune --set runs at once, 50 rounds. Every run
#                     that says it wrote must have its bytes in the file.
#   held              Another program holds an fcntl lock (an open file
#                     description lock or a record lock). --set waits for
#                     the time that --lock-wait gives, then ends with
#                     status 4.
#   stopped           The same, with the holder stopped (kill -STOP).
#   no_locks          fcntl answers ENOLCK or EINVAL, through an LD_PRELOAD
#                     shim. --set writes all the same.
#   leftovers         A run that is killed after it created its new file
#                     leaves that file behind. The next save removes it, but
#                     never the new file of a live run.
#   signal_at_create  SIGTERM, SIGHUP or SIGINT arrives just after a new file
#                     gets its name, with and without O_TMPFILE. No file may
#                     be left behind.
#   dangling_link     A save to a symbolic link that leads nowhere creates
#                     the link's target.
#   permission        A rename is refused for lack of permission (in a
#                     sticky folder, or on an append-only file). The program
#                     must report "FILE ERROR", not a full disk. This case
#                     runs only as root.
#   stalled_terminal  On a terminal that never reads, SIGTERM and SIGHUP
#                     must still end the programs.
set -uo pipefail
PZTUNE=$(realpath "$1")
SETUP=$(realpath "$2")
MAKE_SAMPLE=$(realpath "$3")
HOLDER=$(realpath "$4")
SHIM=$(realpath "$5")
STALLED=$(realpath "$6")
CASE=$7

TEST_NAME="locks-$CASE"
# shellcheck source=../../host/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../../host/terminal/testing/tmux_lib.sh"
cd "$WORK" || exit 1

# Starts and releases the lock holder.
HOLDER_PID=
hold() {  # hold [--posix] FILE: until "held"
  rm -f "$WORK/held"
  "$HOLDER" "$@" </dev/null >"$WORK/held" 2>&1 &
  HOLDER_PID=$!
  wait_file "$WORK/held"
}
release() {
  [ -n "$HOLDER_PID" ] || return 0
  kill -CONT "$HOLDER_PID" 2>/dev/null
  kill "$HOLDER_PID" 2>/dev/null
  wait "$HOLDER_PID" 2>/dev/null
  HOLDER_PID=
}
trap 'release; cleanup' EXIT

# Prints line N of the output of setup --show FILE.
shown_line() { "$SETUP" --show "$2" 2>/dev/null | sed -n "$1p"; }
# Lists the new files that saves left beside the files' names, if any.
leftovers() { find "$WORK" -name '*~????????' -printf '%P\n' | sort | tr '\n' ' '; }
# Prints the milliseconds since the epoch.
now_ms() { date +%s%3N; }

case_set_race() {
  local lost=0 round speed parity a b sa sb
  for round in $(seq 1 100); do
    if ((round % 2)); then
      rm -f A.SPC
    else
      "$SETUP" --set line_speed=300 parity=2 A.SPC || fail "round $round: reset"
    fi
    # Set values that differ from the file's values at the start of the
    # round.
    speed=$((round % 4 < 2 ? 1200 : 9600))
    parity=$((round % 4 < 2 ? 1 : 3))
    "$SETUP" --set "line_speed=$speed" A.SPC 2>"$WORK/err.a" &
    a=$!
    "$SETUP" --set "parity=$parity" A.SPC 2>"$WORK/err.b" &
    b=$!
    wait "$a"
    sa=$?
    wait "$b"
    sb=$?
    if [ "$sa|$sb|$(cat "$WORK/err.a" "$WORK/err.b")" != "0|0|" ] ||
      [ "$(shown_line 1 A.SPC)|$(shown_line 4 A.SPC)" != "line_speed=$speed|parity=$parity" ]; then
      lost=$((lost + 1))
      ((lost <= 3)) && fail "round $round: statuses $sa $sb, $(shown_line 1 A.SPC) $(shown_line 4 A.SPC), $(cat "$WORK/err.a" "$WORK/err.b")"
    fi
  done
  expect_eq "rounds with a change lost" "$lost" 0
  expect_eq "new files left" "$(leftovers)" ""
}

case_pztune_race() {
  "$MAKE_SAMPLE" PZ.ORIG >/dev/null || return
  local round sa sb want
  for round in $(seq 1 50); do
    cp PZ.ORIG PZ.EXE
    "$PZTUNE" --set Help=F2 Page/Half=F1 PZ.EXE 2>"$WORK/err.a" &
    local a=$!
    "$PZTUNE" --set normal_attr=2f PZ.EXE 2>"$WORK/err.b" &
    local b=$!
    wait "$a"
    sa=$?
    wait "$b"
    sb=$?
    # Each run that says it wrote must have its bytes in the file. A run
    # that wrote nothing must say so and end with status 4.
    want=""
    [ "$sa" == 0 ] && want+=$'23478 1 2\n23485 2 1\n'
    [ "$sb" == 0 ] && want+=$'23472 36 57\n'
    want=$(printf '%s' "$want" | sort -n)
    for run in a:$sa b:$sb; do
      case ${run#*:} in
        0) expect_eq "round $round, ${run%:*}" "$(tail -1 "$WORK/err.${run%:*}")" "Program has been updated." ;;
        4) expect_eq "round $round, ${run%:*}" "$(cat "$WORK/err.${run%:*}")" "Error re-writing program PZ.EXE." ;;
        *) fail "round $round, ${run%:*}: status ${run#*:}" ;;
      esac
    done
    expect_eq "round $round: the bytes of the runs that wrote" \
      "$(cmp -l PZ.ORIG PZ.EXE | awk '{ print $1, $2, $3 }' | sort -n)" "$want"
    ((failures > 3)) && return
  done
}

# Checks how long --set of both programs waits while the holder has the
# files locked.
check_waits() {  # check_waits WHAT [--posix]
  local what=$1 kind=${2:-} t0 status elapsed
  "$SETUP" --set parity=1 A.SPC || fail "$what: setup"
  cp A.SPC A.ORIG
  "$MAKE_SAMPLE" PZ.ORIG >/dev/null && cp PZ.ORIG PZ.EXE
  for seconds in 1 0; do
    local word="after 1 second"
    [ "$seconds" == 0 ] && word=""
    hold ${kind:+"$kind"} A.SPC
    t0=$(now_ms)
    "$SETUP" "--lock-wait=$seconds" --set parity=3 A.SPC 2>"$WORK/err"
    status=$?
    elapsed=$(($(now_ms) - t0))
    release
    expect_eq "$what, setup --lock-wait=$seconds" "$status|$(cat "$WORK/err")" \
      "4|setup: A.SPC: ${word:+still }locked by another program${word:+ $word}; nothing written"
    cmp -s A.SPC A.ORIG || fail "$what: A.SPC changed"
    ((elapsed >= seconds * 1000 && elapsed < seconds * 1000 + 4000)) ||
      fail "$what, setup --lock-wait=$seconds: ended after $elapsed ms"
  done
  hold ${kind:+"$kind"} PZ.EXE
  t0=$(now_ms)
  "$PZTUNE" --lock-wait=1 --set Help=F2 Page/Half=F1 PZ.EXE 2>"$WORK/err"
  status=$?
  elapsed=$(($(now_ms) - t0))
  release
  expect_eq "$what, pztune --lock-wait=1" "$status|$(cat "$WORK/err")" \
    "4|pztune: PZ.EXE: still locked by another program after 1 second; nothing written
Error re-writing program PZ.EXE."
  cmp -s PZ.EXE PZ.ORIG || fail "$what: PZ.EXE changed"
  ((elapsed >= 1000 && elapsed < 5000)) || fail "$what, pztune: ended after $elapsed ms"
  # Once the lock has been given back, the programs take it at once.
  "$SETUP" --set parity=3 A.SPC && "$PZTUNE" --set Help=F2 Page/Half=F1 PZ.EXE 2>/dev/null ||
    fail "$what: --set after the holder"
  expect_eq "$what: after the holder" "$(shown_line 4 A.SPC)" "parity=3"
}

case_held() {
  check_waits "a lock of an open file description"
  check_waits "a record lock" --posix
}

case_stopped() {
  "$SETUP" --set parity=1 A.SPC || fail "setup"
  cp A.SPC A.ORIG
  "$MAKE_SAMPLE" PZ.ORIG >/dev/null && cp PZ.ORIG PZ.EXE
  for file in A.SPC PZ.EXE; do
    hold "$file"
    kill -STOP "$HOLDER_PID"
    if [ "$file" == A.SPC ]; then
      "$SETUP" --lock-wait=1 --set parity=3 A.SPC 2>"$WORK/err"
      expect_eq "setup, a stopped holder" "$?|$(cat "$WORK/err")" \
        "4|setup: A.SPC: still locked by another program after 1 second; nothing written"
    else
      "$PZTUNE" --lock-wait=1 --set Help=F2 Page/Half=F1 PZ.EXE 2>"$WORK/err"
      expect_eq "pztune, a stopped holder" "$?|$(head -1 "$WORK/err")" \
        "4|pztune: PZ.EXE: still locked by another program after 1 second; nothing written"
    fi
    release
  done
  cmp -s A.SPC A.ORIG || fail "A.SPC changed"
  cmp -s PZ.EXE PZ.ORIG || fail "PZ.EXE changed"
}

case_no_locks() {
  "$MAKE_SAMPLE" PZ.ORIG >/dev/null || return
  for errno in ENOLCK EINVAL; do
    rm -f A.SPC
    cp PZ.ORIG PZ.EXE
    LD_PRELOAD=$SHIM DOSUTILS_SHIM_LOCK_ERRNO=$errno \
      "$SETUP" --set parity=1 A.SPC 2>"$WORK/err"
    expect_eq "setup --set, $errno" "$?|$(cat "$WORK/err")|$(shown_line 4 A.SPC)" "0||parity=1"
    LD_PRELOAD=$SHIM DOSUTILS_SHIM_LOCK_ERRNO=$errno \
      "$SETUP" --set line_speed=1200 A.SPC 2>"$WORK/err"
    expect_eq "setup --set over it, $errno" "$?|$(shown_line 1 A.SPC)|$(shown_line 4 A.SPC)" \
      "0|line_speed=1200|parity=1"
    LD_PRELOAD=$SHIM DOSUTILS_SHIM_LOCK_ERRNO=$errno \
      "$PZTUNE" --set Help=F2 Page/Half=F1 PZ.EXE 2>"$WORK/err"
    expect_eq "pztune --set, $errno" "$?|$(cat "$WORK/err")" $'0|\nProgram has been updated.'
    expect_eq "pztune --set, $errno: the bytes" \
      "$(cmp -l PZ.ORIG PZ.EXE | awk '{ print $1, $2, $3 }')" $'23478 1 2\n23485 2 1'
    # Without locks, the program cannot see another program's lock either.
    # This is the case that stays unprotected.
    hold A.SPC
    LD_PRELOAD=$SHIM DOSUTILS_SHIM_LOCK_ERRNO=$errno \
      "$SETUP" --lock-wait=0 --set parity=3 A.SPC
    expect_eq "setup --set past a lock it cannot see, $errno" "$?|$(shown_line 4 A.SPC)" "0|parity=3"
    release
  done
  expect_eq "new files left" "$(leftovers)" ""
}

case_leftovers() {
  "$SETUP" --set parity=1 A.SPC || fail "setup"
  # Kill the run after it has created its new file. A program cannot hold
  # off SIGKILL.
  LD_PRELOAD=$SHIM DOSUTILS_SHIM_SIGNAL_AFTER_CREATE=9 "$SETUP" --set parity=3 A.SPC
  expect_eq "killed: status" "$?" 137
  local dead
  dead=$(leftovers)
  [ -n "$dead" ] || fail "the killed run left no new file (nothing to test)"
  # The new file of a run that is still alive, which holds a lock on it.
  printf 'live' >'A.SPC~0000beef'
  hold 'A.SPC~0000beef'
  "$SETUP" --set line_speed=1200 A.SPC 2>"$WORK/err"
  expect_eq "the next save" "$?|$(cat "$WORK/err")" "0|"
  expect_eq "left after the next save" "$(leftovers)" "A.SPC~0000beef "
  expect_eq "the live run's file" "$(cat 'A.SPC~0000beef')" "live"
  expect_eq "the file" "$(shown_line 1 A.SPC)|$(shown_line 4 A.SPC)" "line_speed=1200|parity=1"
  release
  "$SETUP" --set line_speed=9600 A.SPC
  expect_eq "left once that run is gone" "$(leftovers)" ""
}

case_signal_at_create() {
  "$SETUP" --set parity=1 A.SPC || fail "setup"
  cp A.SPC A.ORIG
  for sig in 15 1 2; do
    for tmpfile in with without; do
      local what="signal $sig, $tmpfile O_TMPFILE"
      if [ "$tmpfile" == with ]; then
        LD_PRELOAD=$SHIM DOSUTILS_SHIM_SIGNAL_AFTER_CREATE=$sig \
          "$SETUP" --set parity=3 A.SPC
      else
        LD_PRELOAD=$SHIM DOSUTILS_SHIM_SIGNAL_AFTER_CREATE=$sig DOSUTILS_SHIM_NO_TMPFILE=1 \
          "$SETUP" --set parity=3 A.SPC
      fi
      expect_eq "$what: status" "$?" $((128 + sig))
      expect_eq "$what: new files left" "$(leftovers)" ""
      cmp -s A.SPC A.ORIG || fail "$what: A.SPC changed"
    done
  done
  # Without O_TMPFILE, a save works as it does with it.
  LD_PRELOAD=$SHIM DOSUTILS_SHIM_NO_TMPFILE=1 "$SETUP" --set parity=3 A.SPC
  expect_eq "without O_TMPFILE" "$?|$(shown_line 4 A.SPC)|$(leftovers)" "0|parity=3|"
}

case_dangling_link() {
  mkdir real
  ln -s real/TARGET.SPC LINK.SPC
  ln -s LINK.SPC LINK2.SPC
  "$SETUP" --set parity=1 LINK2.SPC 2>"$WORK/err"
  expect_eq "--set through the links" "$?|$(cat "$WORK/err")" "0|"
  expect_eq "the target" "$(shown_line 4 real/TARGET.SPC)" "parity=1"
  [ -L LINK.SPC ] && [ -L LINK2.SPC ] || fail "a link was replaced"
  expect_eq "files in real/" "$(ls -A real)" "TARGET.SPC"
  "$SETUP" --set parity=3 LINK.SPC
  expect_eq "again, over the target" "$(shown_line 4 real/TARGET.SPC)" "parity=3"
}

case_permission() {
  if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "not root, or no setpriv: skipped"
    exit 77
  fi
  chmod 755 "$WORK"
  # In a sticky folder, another user's file cannot be renamed over, even
  # when everyone may write to it.
  mkdir -m 1777 sticky
  "$SETUP" --set parity=1 sticky/F.SPC || fail "setup"
  chown 65534:65534 sticky/F.SPC
  chmod 666 sticky/F.SPC
  cp sticky/F.SPC F.ORIG
  setpriv --reuid=65533 --regid=65533 --clear-groups \
    "$SETUP" --set parity=3 sticky/F.SPC 2>"$WORK/err"
  expect_eq "sticky folder" "$?|$(cat "$WORK/err")" \
    "4|setup: sticky/F.SPC: cannot be written: FILE ERROR"
  cmp -s sticky/F.SPC F.ORIG || fail "sticky: F.SPC changed"
  expect_eq "sticky: new files left" "$(leftovers)" ""
  # An append-only file must be reported with the same FILE ERROR message.
  "$SETUP" --set parity=1 G.SPC || fail "setup"
  if chattr +a G.SPC 2>/dev/null; then
    cp G.SPC G.ORIG
    "$SETUP" --set parity=3 G.SPC 2>"$WORK/err"
    expect_eq "append-only file" "$?|$(cat "$WORK/err")" \
      "4|setup: G.SPC: cannot be written: FILE ERROR"
    chattr -a G.SPC
    cmp -s G.SPC G.ORIG || fail "append-only: G.SPC changed"
    expect_eq "append-only: new files left" "$(leftovers)" ""
  else
    echo "chattr +a refused here: the append-only file is not tried"
  fi
}

case_stalled_terminal() {
  "$MAKE_SAMPLE" PZ.EXE >/dev/null || return
  local out stuck=0
  for sig in 15 1; do
    for program in "$PZTUNE PZ.EXE" "$SETUP"; do
      # shellcheck disable=SC2086  # the program and its argument
      out=$("$STALLED" "$sig" $program)
      case $? in
        0) stuck=$((stuck + 1)) ;;
        77) echo "$(basename "${program%% *}") never got stuck writing: $out" ;;
        *) fail "$(basename "${program%% *}"), signal $sig: $out" ;;
      esac
    done
  done
  if ((stuck == 0 && failures == 0)); then
    echo "no program got stuck on the terminal here: skipped"
    exit 77
  fi
}

run_case "$CASE"
