#!/usr/bin/env bash
# The programs' saves with other programs about, for real, from a script:
#   set_race          two setup --set of one file at once, 100 rounds (from an
#                     existing file and from none): both changes in the file
#                     every time
#   pztune_race       two pztune --set at once, 50 rounds: every run that says
#                     it wrote has its bytes in the file
#   held              another program holds an fcntl lock (an open file
#                     description lock, a record lock): --set waits for the
#                     time --lock-wait says, then ends with status 4
#   stopped           the same with the holder stopped (kill -STOP)
#   no_locks          fcntl answers ENOLCK or EINVAL (an LD_PRELOAD shim):
#                     --set writes all the same
#   leftovers         a run killed with its new file made leaves it; the next
#                     save removes it, but never a live run's
#   signal_at_create  SIGTERM, SIGHUP, SIGINT just after a new file gets its
#                     name (with and without O_TMPFILE): nothing left
#   dangling_link     a save to a symbolic link that leads nowhere makes its
#                     target
#   permission        a rename refused for lack of permission (a sticky
#                     folder, an append-only file): "FILE ERROR", not a full
#                     disk (root only)
#   stalled_terminal  a terminal that never reads: SIGTERM and SIGHUP still
#                     end the programs
# usage: locks_test.sh PZTUNE SETUP MAKE_SAMPLE_VIEWER LOCK_HOLDER SHIM
#                      STALLED_TERMINAL CASE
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

# The holder's process, and its release.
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

# line N of setup --show FILE.
shown_line() { "$SETUP" --show "$2" 2>/dev/null | sed -n "$1p"; }
# The new files left beside the names, if any.
leftovers() { find "$WORK" -name '*~????????' -printf '%P\n' | sort | tr '\n' ' '; }
# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

case_set_race() {
  local lost=0 round speed parity a b sa sb
  for round in $(seq 1 100); do
    if ((round % 2)); then
      rm -f A.SPC
    else
      "$SETUP" --set line_speed=300 parity=2 A.SPC || fail "round $round: reset"
    fi
    # Other values than the file's at the start of the round.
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
    # Each run that says it wrote has its bytes there; one that wrote
    # nothing says so and ends with 4.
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

# The waits of both programs' --set while the holder has the files.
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
  # Given back, the lock is taken at once.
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
    # Without locks, another program's lock is not seen either: that is
    # what goes unprotected.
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
  # Killed with its new file made: SIGKILL cannot be held off.
  LD_PRELOAD=$SHIM DOSUTILS_SHIM_SIGNAL_AFTER_CREATE=9 "$SETUP" --set parity=3 A.SPC
  expect_eq "killed: status" "$?" 137
  local dead
  dead=$(leftovers)
  [ -n "$dead" ] || fail "the killed run left no new file (nothing to test)"
  # A new file of a run that is alive: its run holds a lock on it.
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
  # Without O_TMPFILE a save works as with it.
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
  # A sticky folder: another user's file, writable to all, cannot be
  # renamed over.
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
  # The dialogue says it as its own message.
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
