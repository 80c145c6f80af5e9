#!/usr/bin/env bash
# Runs the commands of setup on files for real, without the dialogue, in a
# new folder. Every case checks the exit status, the messages verbatim and
# the exact bytes of every file afterwards.
#   script: A script creates HOST.SPC with --set (the file that the answer
#           script of the README writes), changes it, shows it, copies it
#           into a new file through --show and --set, changes one value in
#           many files, and selects it. Then come the failures: a missing
#           file, a bad entry, a file that is not a specification, a
#           file-size limit, standard output on /dev/full, and two --set at
#           once.
#   tmux:   Runs --show and --set with a terminal on standard input (in
#           tmux), and checks that the lines stand alone on the screen and
#           that the terminal is left as it was.
# usage: commands_test.sh script|tmux SETUP
# Exits 77 (skipped) when the tmux case finds no tmux.
set -u
scenario=$1
setup=$(realpath "$2")
name=$(basename "$setup")

TEST_NAME="setup-commands-$scenario"
# shellcheck source=../host/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../host/terminal/testing/tmux_lib.sh"
. "$(dirname "$0")/testing/default_lines.sh"

# crlf FILE: writes the lines of standard input to FILE with CR LF line
# ends and one 1Ah.
crlf() {
  sed 's/$/\r/' >"$1"
  printf '\032' >>"$1"
}
# run ARGS...: runs setup without a terminal and sets status, out and err.
run() {
  "$setup" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"
  status=$?
  out=$(cat "$WORK/out")
  err=$(cat "$WORK/err")
}
same_bytes() {  # same_bytes WHAT EXPECTED ACTUAL
  cmp -s "$2" "$3" || fail "$1: $(basename "$3") differs from $(basename "$2")"
}
only_files() {  # only_files WHAT NAME...: the folder holds these and no more
  expect_eq "$1: the files" "$(ls -A | sort)" "$(printf '%s\n' "${@:2}" | sort)"
}

# Prints HOST.SPC as the answer script of the README writes it.
host_lines() {
  default_lines | sed -e '1s/^300/9600/' -e '2s/^N/Y/' -e '4s/^2/1/' \
    -e '7s/^N/Y/' -e '9s/^Y/N/' -e '10s/^2/4/'
}
host_shown="line_speed=9600
block_mode=Y
half_duplex=Y
parity=1
stop_bits=1
auto_new_line=Y
auto_line_feed=Y
carriage_return=Y
null_suppress=N
end_of_message=4
scrolling=Y
prompt_char=0
xon_xoff=N
change_entries=N
modify_keys=N
save_file_name=NUL"

case "$scenario" in
  script)
    mkdir "$WORK/run" "$WORK/dialogue"
    cd "$WORK/dialogue" || exit 1
    printf '%s\n' 3 9600 Y 1 '' '' '' N 4 '' '' '' HOST.SPC 4 |
      "$setup" >/dev/null 2>&1
    cd "$WORK/run" || exit 1
    { host_lines; echo; echo; } | crlf "$WORK/host.ref"

    # Create: the same file as the dialogue writes, and nothing else.
    run --set line_speed=9600 block_mode=Y parity=1 null_suppress=N \
      end_of_message=4 HOST.SPC
    expect_eq "create" "$status|$out|$err" "0||"
    same_bytes "create" "$WORK/host.ref" HOST.SPC
    same_bytes "create, the dialogue's" "$WORK/dialogue/HOST.SPC" HOST.SPC
    only_files "create" HOST.SPC

    # Change: a value, a fixed value and a key definition.
    run --set line_speed=2400 'parity=3*' 'key.F1=LOGON\xE6' HOST.SPC
    expect_eq "change" "$status|$out|$err" "0||"
    { host_lines | sed -e '1s/^9600/2400/' -e '4s/^1 ;/3 */'
      echo; echo; echo "59 76 79 71 79 78 230 "
      echo "<F1> produces: LOGON<SEND>"; } | crlf "$WORK/changed.ref"
    same_bytes "change" "$WORK/changed.ref" HOST.SPC

    # Show: the values in file order, then the definition.
    run --show HOST.SPC
    expected=$(echo "$host_shown" | sed -e 's/^line_speed=.*/line_speed=2400/' \
      -e 's/^parity=.*/parity=3*/'; echo 'key.F1=LOGON\xE6')
    expect_eq "show" "$status|$out|$err" "0|$expected|"

    # Copy: the lines of --show, one in each argument, make the same file.
    set -f
    # shellcheck disable=SC2046
    "$setup" --set $("$setup" --show HOST.SPC) COPY.SPC
    expect_eq "copy status" "$?" 0
    set +f
    same_bytes "copy" HOST.SPC COPY.SPC

    # One value in many files.
    for f in HOST.SPC COPY.SPC; do "$setup" --set scrolling=N "$f"; done
    sed '11s/^Y/N/' "$WORK/changed.ref" >"$WORK/scrolled.ref"
    same_bytes "many files" "$WORK/scrolled.ref" HOST.SPC
    same_bytes "many files" "$WORK/scrolled.ref" COPY.SPC

    # Select: ZU$$ZI.SET as menu choice 1 writes it.
    run --select HOST.SPC
    expect_eq "select" "$status|$out|$err" "0||"
    same_bytes "select" HOST.SPC 'ZU$$ZI.SET'
    only_files "select" HOST.SPC COPY.SPC 'ZU$$ZI.SET'

    # The failures, each writing nothing.
    run --show NONE.SPC
    expect_eq "show a missing file" "$status|$out|$err" \
      "1||$name: NONE.SPC: cannot be opened: File not found"
    run --set parity=5 stop_bits=2 HOST.SPC
    expect_eq "a bad entry" "$status|$out|$err" "1||$name: parity=5: not allowed for \"Parity? (1=Odd 2=Even 3=Mark 4=Space)\" (allowed: 1, 2, 3, 4)"
    same_bytes "a bad entry" "$WORK/scrolled.ref" HOST.SPC
    printf 'hello\r\n' >NOTES.TXT
    run --select NOTES.TXT
    expect_eq "select no specification" "$status|$out" "3|"
    expect_eq "select no specification: the last message" "${err##*$'\n'}" \
      "$name: NOTES.TXT: not a valid specification file"
    same_bytes "select no specification" HOST.SPC 'ZU$$ZI.SET'
    rm NOTES.TXT
    # The messages go through a pipe, since the limit would also stop the
    # writes to a file.
    limited=$( (
      trap '' XFSZ
      ulimit -f 0
      exec "$setup" --set parity=4 HOST.SPC </dev/null 2>&1
    ) | cat; echo "status ${PIPESTATUS[0]}")
    expect_eq "ulimit -f 0" "$limited" \
      "$name: HOST.SPC: cannot be written: Diskette full
status 4"
    same_bytes "ulimit -f 0" "$WORK/scrolled.ref" HOST.SPC
    "$setup" --show HOST.SPC >/dev/full 2>"$WORK/err"
    expect_eq "show on /dev/full" "$?|$(cat "$WORK/err")" \
      "2|$name: write error: No space left on device"
    only_files "failures" HOST.SPC COPY.SPC 'ZU$$ZI.SET'

    # Two at once: both end well, and the file is the whole file of one of
    # them.
    sed '1s/^2400/1200/' "$WORK/scrolled.ref" >"$WORK/slow.ref"
    sed '1s/^2400/4800/' "$WORK/scrolled.ref" >"$WORK/fast.ref"
    for try in $(seq 20); do
      "$setup" --set line_speed=1200 HOST.SPC & a=$!
      "$setup" --set line_speed=4800 HOST.SPC & b=$!
      wait "$a" || fail "two at once ($try): the first ended with $?"
      wait "$b" || fail "two at once ($try): the second ended with $?"
      cmp -s HOST.SPC "$WORK/slow.ref" || cmp -s HOST.SPC "$WORK/fast.ref" ||
        fail "two at once ($try): HOST.SPC is neither file"
    done
    only_files "two at once" HOST.SPC COPY.SPC 'ZU$$ZI.SET'
    ;;

  tmux)
    need_tmux
    tmux_conf
    mkdir "$WORK/run"
    "$setup" --drive=C:"$WORK/run" --set line_speed=9600 block_mode=Y \
      parity=1 null_suppress=N end_of_message=4 HOST.SPC
    start 80 25 "$(wrapped_in "$WORK/run" "'$setup' --set key.F1=AB HOST.SPC; '$setup' --show HOST.SPC")"
    expect_terminal_back "show in tmux" 0
    expect_eq "show in tmux: the screen" "$(screen | grep -v '^$')" \
      "$host_shown
key.F1=AB
EXIT=0"
    ;;

  *)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
((failures == 0)) || exit 1
echo "setup commands ($scenario): PASS"
