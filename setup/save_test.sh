#!/usr/bin/env bash
# Makes saves for real from a script, in a new folder. Standard input is not
# a terminal, and its lines are the answers. Every case checks the exit
# status, the messages and the exact bytes of every file afterwards, and
# checks that no other file is left in the folder.
#   race:   Two runs of setup save the same new name at the same moment,
#           TRIES times (200 by default). Both must end well, neither may
#           say "Diskette full", and the name must hold the whole file of
#           one of them. Then two Selects of different files run at once,
#           as many times.
#   full:   On a small tmpfs that is filled up, Modify over a file, Create
#           of a new one, Select and Exit must say "Diskette full" and
#           leave every file as it was. Mounting needs root, so the case is
#           skipped otherwise.
#   ulimit: The same under a file-size limit (ulimit -f 0, and ulimit -f 1
#           for a file of more than 1 KB). The write must fail, and no
#           SIGXFSZ may end the program.
#   perms:  A save over a file must keep its mode (and, as root, its owner
#           and group). Through a symbolic link, the link must stay and the
#           file that it points to must be replaced.
#   erase:  The overwrite question for an old file that is empty, holds a
#           lone 1Ah, holds a 1Ah with 100 KB after it, or holds data. The
#           question must be asked for the last two, where N keeps the file
#           byte for byte and Y replaces it.
# usage: save_test.sh race|full|ulimit|perms|erase SETUP
# Exits 77 (skipped) when the case cannot run here.
set -euo pipefail
scenario=$1
setup=$(realpath "$2")
tries=${TRIES:-200}

dir=$(mktemp -d)
mnt=""
cleanup() {
  cd /
  if [ -n "$mnt" ]; then umount "$mnt" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($scenario): $*" >&2
  exit 1
}
skip() {
  echo "save test ($scenario) skipped: $*"
  exit 77
}

. "$(dirname "$0")/testing/default_lines.sh"
# value_lines SPEED: prints the default lines with that line speed.
value_lines() { default_lines | sed "1s/^300 /$1 /"; }
# saved_file FILE SPEED: writes FILE as setup writes it (CR LF line ends and
# one 1Ah at the end).
saved_file() {
  { value_lines "$2"; echo; echo; } | sed 's/$/\r/' >"$1"
  printf '\032' >>"$1"
}
# terse_file FILE: writes FILE with the values of saved_file FILE 1200
# without their questions, and twenty key definitions of twenty codes each
# (F7h, <ERASE EOL/EOF>) without descriptions. The file has 1.7 KB, which
# setup saves as 9 KB, more than the page of memory that a tmpfs gives the
# old file.
terse_file() {
  {
    value_lines 1200 | sed 's/ ; .*/ ;/'
    echo
    echo
    for key in $(seq 59 68) $(seq 84 93); do
      echo "$key$(printf ' 247%.0s' $(seq 20)) "
    done
  } | sed 's/$/\r/' >"$1"
  printf '\032' >>"$1"
}

# run NAME: runs setup with the answers on standard input and its output in
# NAME.out, and fails unless setup ends with status 0.
run() {
  local name=$1 status=0
  "$setup" >"$dir/$name.out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || {
    cat "$dir/$name.out" >&2
    fail "$name: exit status $status"
  }
}
# create NAME SPEED ANSWER...: prints the answers for a Create with SPEED
# that accepts the other defaults and saves as NAME, followed by the
# answers given.
create() {
  local name=$1 speed=$2
  shift 2
  printf '%s\n' 3 "$speed" '' '' '' '' '' '' '' '' '' '' '' '' '' "$name" "$@"
}
# modify NAME: prints the answers that modify NAME unchanged (in character
# mode, with 14 questions), save it over itself (Y to erase, and Enter to
# go back after a failure), and then Exit.
modify() {
  printf '%s\n' 2 "$1" '' '' '' '' '' '' '' '' '' '' '' '' '' '' "$1" Y '' 4
}
select_file() { printf '%s\n' 1 "$1"; }

same_bytes() {  # same_bytes EXPECTED ACTUAL WHAT
  [ -e "$2" ] || fail "$3: $(basename "$2") is gone"
  cmp -s "$1" "$2" || {
    od -c "$2" | tail -n 4 >&2
    fail "$3: $(basename "$2") is not as expected"
  }
}
only_files() {  # only_files WHAT NAME...: the folder holds exactly these
  local what=$1
  shift
  local want have
  want=$(printf '%s\n' "$@" | sort)
  have=$(ls -A | sort)
  [ "$have" = "$want" ] || fail "$what: the folder holds: $(echo $have)"
}
says() {  # says NAME.out TEXT: the output holds TEXT
  grep -qF -- "$2" "$dir/$1.out" || {
    cat "$dir/$1.out" >&2
    fail "$1: no \"$2\""
  }
}
never_says() {
  if grep -qF -- "$2" "$dir/$1.out"; then
    cat "$dir/$1.out" >&2
    fail "$1: \"$2\""
  fi
}
# times NAME.out TEXT: prints how often TEXT stands in the output.
times() { grep -cF -- "$2" "$dir/$1.out" || true; }

empty_selection() { printf '\000\r\n\032' >"$1"; }

case "$scenario" in
  race)
    mkdir "$dir/ref" "$dir/run"
    cd "$dir/ref"
    create X.SPC 9600 4 | run ref-a && mv X.SPC A.SPC
    create X.SPC 1200 4 | run ref-b && mv X.SPC B.SPC
    empty_selection EMPTY.SET
    cd "$dir/run"
    for i in $(seq "$tries"); do
      rm -f X.SPC
      # Y answers the question when the file of the other run came first,
      # and is a wrong menu choice otherwise.
      create X.SPC 9600 Y 4 | run a &
      pa=$!
      create X.SPC 1200 Y 4 | run b &
      pb=$!
      wait "$pa" || fail "try $i: the first setup failed"
      wait "$pb" || fail "try $i: the second setup failed"
      never_says a "Diskette full"
      never_says b "Diskette full"
      cmp -s X.SPC ../ref/A.SPC || same_bytes ../ref/B.SPC X.SPC "try $i"
      same_bytes ../ref/EMPTY.SET 'ZU$$ZI.SET' "try $i"
      only_files "try $i" X.SPC 'ZU$$ZI.SET'
    done
    cp ../ref/A.SPC ../ref/B.SPC .
    for i in $(seq "$tries"); do
      select_file A.SPC | run a &
      pa=$!
      select_file B.SPC | run b &
      pb=$!
      wait "$pa" || fail "select $i: the first setup failed"
      wait "$pb" || fail "select $i: the second setup failed"
      for who in a b; do
        says "$who" "Selection of terminal specifications complete"
        never_says "$who" "Diskette full"
      done
      cmp -s 'ZU$$ZI.SET' A.SPC || same_bytes B.SPC 'ZU$$ZI.SET' "select $i"
      only_files "select $i" A.SPC B.SPC X.SPC 'ZU$$ZI.SET'
    done
    ;;

  full | ulimit)
    if [ "$scenario" = full ]; then
      [ "$(id -u)" -eq 0 ] || skip "mounting a tmpfs needs root"
      mnt="$dir/disk"
      mkdir "$mnt"
      mount -t tmpfs -o size=64k tmpfs "$mnt" 2>/dev/null ||
        { mnt=""; skip "a tmpfs cannot be mounted here"; }
      work=$mnt
    else
      work="$dir/run"
      mkdir "$work"
    fi
    cd "$dir"
    terse_file OLD.ref
    saved_file SMALL.ref 2400
    cp SMALL.ref SEL.ref
    cd "$work"
    cp "$dir/OLD.ref" OLD.SPC
    cp "$dir/SEL.ref" 'ZU$$ZI.SET'
    limits=(none)
    if [ "$scenario" = full ]; then
      # Fills the disk to the last byte.
      dd if=/dev/zero of=filler bs=4k 2>/dev/null || true
      dd if=/dev/zero of=filler bs=1 oflag=append conv=notrunc 2>/dev/null || true
      kept=(filler)
    else
      limits=(0 1)
      kept=()
    fi
    for limit in "${limits[@]}"; do
      # limited NAME: runs setup under the limit, with its output in
      # NAME.out through a pipe (the limit would also stop the writes to a
      # file).
      limited() {
        local status=0
        if [ "$limit" = none ]; then
          "$setup" 2>&1 | cat >"$dir/$1.out" || status=$?
        else
          (
            ulimit -f "$limit"
            exec "$setup"
          ) 2>&1 | cat >"$dir/$1.out" || status=$?
        fi
        [ "$status" -eq 0 ] || fail "$at: $1: exit status $status"
      }
      at="limit $limit"
      # Modify over the old file (more than 1 KB) is refused, and the file
      # is kept.
      modify OLD.SPC | limited m
      says m "Diskette full"
      same_bytes "$dir/OLD.ref" OLD.SPC "$at, modify"
      # Selecting it fails. When not even four bytes fit, writing the empty
      # selection fails too, and ZU$$ZI.SET then keeps the old selection.
      select_file OLD.SPC | limited s
      never_says s "Selection of terminal specifications complete"
      if [ "$limit" = 1 ]; then
        [ "$(times s "Diskette full")" -eq 1 ] || fail "$at: select: $(times s "Diskette full") reports"
        empty_selection "$dir/EMPTY.ref"
        same_bytes "$dir/EMPTY.ref" 'ZU$$ZI.SET' "$at, select"
        cp "$dir/SEL.ref" 'ZU$$ZI.SET'
      else
        [ "$(times s "Diskette full")" -eq 2 ] || fail "$at: select: $(times s "Diskette full") reports"
        same_bytes "$dir/SEL.ref" 'ZU$$ZI.SET' "$at, select"
      fi
      if [ "$limit" != 1 ]; then
        # Create (700 bytes) under a new name, and over the old file.
        create NEW.SPC 9600 '' Y 4 | limited c
        says c "Diskette full"
        create OLD.SPC 9600 Y '' Y 4 | limited o
        says o "An old file by that name exists. Erase the old file? (Y/N)"
        says o "Diskette full"
        same_bytes "$dir/OLD.ref" OLD.SPC "$at, create over the old file"
        # Exit cannot write the empty selection either.
        printf '4\n' | limited e
        says e "Diskette full"
        same_bytes "$dir/SEL.ref" 'ZU$$ZI.SET' "$at, exit"
      fi
      only_files "$at" OLD.SPC 'ZU$$ZI.SET' "${kept[@]}"
    done
    ;;

  perms)
    mkdir -p "$dir/run/specs"
    cd "$dir/run"
    saved_file OLD.SPC 1200
    chmod 0640 OLD.SPC
    cp OLD.SPC specs/REAL.SPC
    chmod 0604 specs/REAL.SPC
    ln -s specs/REAL.SPC LINK.SPC
    empty_selection 'ZU$$ZI.SET'
    chmod 0600 'ZU$$ZI.SET'
    owner=""
    if [ "$(id -u)" -eq 0 ]; then
      chown 1234:5678 OLD.SPC 'ZU$$ZI.SET'
      owner="1234:5678"
    fi
    # Modify with a new line speed, and save over the old file and through
    # the link.
    for name in OLD.SPC LINK.SPC; do
      printf '%s\n' 2 "$name" 9600 '' '' '' '' '' '' '' '' '' '' '' '' '' "$name" Y 4 |
        run "$name"
    done
    saved_file "$dir/new.ref" 9600
    same_bytes "$dir/new.ref" OLD.SPC "over the file"
    same_bytes "$dir/new.ref" specs/REAL.SPC "through the link"
    [ -L LINK.SPC ] || fail "the link was replaced by a file"
    [ "$(stat -c %a OLD.SPC)" = 640 ] || fail "OLD.SPC mode $(stat -c %a OLD.SPC)"
    [ "$(stat -c %a specs/REAL.SPC)" = 604 ] || fail "REAL.SPC mode $(stat -c %a specs/REAL.SPC)"
    [ "$(stat -c %a 'ZU$$ZI.SET')" = 600 ] || fail "ZU\$\$ZI.SET mode $(stat -c %a 'ZU$$ZI.SET')"
    if [ -n "$owner" ]; then
      [ "$(stat -c %u:%g OLD.SPC)" = "$owner" ] || fail "OLD.SPC owner $(stat -c %u:%g OLD.SPC)"
      [ "$(stat -c %u:%g 'ZU$$ZI.SET')" = "$owner" ] || fail "ZU\$\$ZI.SET owner"
    fi
    only_files "the folder" OLD.SPC LINK.SPC specs 'ZU$$ZI.SET'
    [ "$(ls -A specs)" = REAL.SPC ] || fail "specs holds: $(ls -A specs)"
    ;;

  erase)
    mkdir "$dir/run"
    cd "$dir/run"
    saved_file "$dir/new.ref" 9600
    printf '\032' >"$dir/eof.ref"
    { printf '\032'; head -c 102400 /dev/zero | tr '\0' 'd'; } >"$dir/after.ref"
    saved_file "$dir/data.ref" 1200
    : >"$dir/empty.ref"
    question="An old file by that name exists. Erase the old file? (Y/N)"
    # Each case is the old file and whether the question comes.
    for c in empty:no eof:no after:yes data:yes; do
      old=${c%%:*}
      asks=${c##*:}
      answers=(N Y)
      [ "$asks" = yes ] || answers=(none)
      for answer in "${answers[@]}"; do
        cp "$dir/$old.ref" OLD.SPC
        at="$old, $answer"
        if [ "$answer" = N ]; then
          # N brings the save prompt again; then Enter, and Y to lose the
          # changes.
          create OLD.SPC 9600 N '' Y 4 | run erase
        else
          create OLD.SPC 9600 Y 4 | run erase
        fi
        if [ "$asks" = yes ]; then
          says erase "$question"
        else
          never_says erase "$question"
        fi
        if [ "$answer" = N ]; then
          same_bytes "$dir/$old.ref" OLD.SPC "$at"
        else
          same_bytes "$dir/new.ref" OLD.SPC "$at"
        fi
        empty_selection "$dir/sel.ref"
        same_bytes "$dir/sel.ref" 'ZU$$ZI.SET' "$at"
        only_files "$at" OLD.SPC 'ZU$$ZI.SET'
      done
    done
    ;;

  *)
    echo "unknown scenario $scenario" >&2
    exit 2
    ;;
esac
echo "save test ($scenario): PASS"
