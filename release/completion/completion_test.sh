#!/usr/bin/env bash
# Tests the bash completions of the three programs in a real interactive
# bash with bash-completion, typed in tmux.
#
# Usage: completion_test.sh COMPLETIONS PZTUNE SETUP PCKEYS
#
# COMPLETIONS is the build's folder of completion files, and PZTUNE, SETUP
# and PCKEYS are the installed names. The script needs tmux and
# bash-completion. Without them it exits with status 77 (skipped), except
# that a missing bash-completion fails the test under CI.
#
# bash-completion finds each file by the program's name in the user's
# completion folder ($XDG_DATA_HOME/bash-completion/completions), as it
# finds the installed files in /usr/share/bash-completion/completions. Each
# step clears the screen, types a line and Tab (twice to list the
# candidates), and waits for what bash then shows.
set -uo pipefail
completions=$(realpath "$1")
pztune=$2 setup=$3 pckeys=$4

TEST_NAME=completion
# shellcheck source=../../host/terminal/testing/tmux_lib.sh
source "$(dirname "$0")/../../host/terminal/testing/tmux_lib.sh"
need_tmux
loader=/usr/share/bash-completion/bash_completion
if [ ! -r "$loader" ]; then
  if [ -n "${CI:-}" ]; then
    echo "FAIL: bash-completion is missing (scripts/deps.sh --tests installs it)"
    exit 1
  fi
  echo "bash-completion is not installed: skipped"
  exit 77
fi
tmux_conf

data=$WORK/data/bash-completion/completions
mkdir -p "$data" "$WORK/dir/SPECS" "$WORK/dir/floppy/disk"
for name in "$pztune" "$setup" "$pckeys"; do
  ln -s "$completions/$name" "$data/$name"
done
cd "$WORK/dir" || exit 1
touch HOST.SPC PZ.EXE line.spc

start 80 25 "cd '$WORK/dir'; env PS1='$ ' HISTFILE=/dev/null \
  XDG_DATA_HOME='$WORK/data' bash --norc --noprofile -i"
wait_for '$' || exit 1
T send-keys -t 0 "source $loader; echo READY" Enter
wait_for READY || exit 1

# Prints the words of each line of the screen, sorted by their bytes,
# because bash lays the candidates out in columns, in an order of its own.
sorted_words() { screen | while read -r -a w; do printf '%s\n' "${w[@]}" | LC_ALL=C sort | tr '\n' ' '; echo; done; }

# step WHAT EXPECTED KEYS... clears the screen and the line, types KEYS, and
# waits until a line of the screen is exactly EXPECTED, apart from trailing
# blanks.
# step_list WHAT WORDS KEYS... does the same, but waits until a line holds
# exactly WORDS in any order, as in the candidates that bash lists.
step() {
  local what=$1 want=$2 shown
  shift 2
  T send-keys -t 0 C-u C-l
  wait_screen "$what: cleared" '$' 5 || return
  T send-keys -t 0 "$@"
  local deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    # Read the whole screen before grep looks at it, because grep -q leaves
    # a pipe early.
    if [ -n "${LIST:-}" ]; then
      shown=$(sorted_words)
    else
      shown=$(screen | sed 's/ *$//')
    fi
    grep -qxF -- "$want" <<<"$shown" && return 0
    sleep 0.05
  done
  fail "$what: no line '$want'; the screen:"
  screen | sed 's/^/    | /'
}
step_list() {
  local what=$1 want
  want=$(printf '%s\n' $2 | LC_ALL=C sort | tr '\n' ' ')
  shift 2
  LIST=1 step "$what" "$want" "$@"
}

# termsetup completes the names of --set and their values in either case,
# the files and the options, and after "--" only files.
step "--set li" "\$ $setup --set line_speed=" "$setup --set li" Tab
step "a line speed" "\$ $setup --set line_speed=9600 Q" \
  "$setup --set line_speed=9" Tab Q
step "a name typed in capitals" "\$ $setup --set parity=" "$setup --set PAR" Tab
step "Y or N" "\$ $setup --set block_mode=Y Q" "$setup --set block_mode=y" Tab Q
step_list "keys" "key.F1= key.F10=" "$setup --set key.F1" Tab Tab
step "the file after the entries" "\$ $setup --set parity=1 HOST.SPC Q" \
  "$setup --set parity=1 HO" Tab Q
step "after --" "\$ $setup --set parity=1 -- line.spc Q" \
  "$setup --set parity=1 -- li" Tab Q
step "--check" "\$ $setup --check HOST.SPC Q" "$setup --check HO" Tab Q
step_list "the options" "--select --set --show" "$setup --s" Tab Tab
# With the options that come first, a drive's folder is completed after
# --drive=L:, and the other arguments are completed as without them.
step "--drive=" "\$ $setup --drive=" "$setup --dr" Tab
step "a drive's folder" "\$ $setup --drive=A:floppy/" "$setup --drive=A:fl" Tab
step "a folder in it" "\$ $setup --drive=a:floppy/disk/" \
  "$setup --drive=a:floppy/" Tab
step "the command after --drive" \
  "\$ $setup --drive=A:floppy --lock-wait=5 --check HOST.SPC Q" \
  "$setup --drive=A:floppy --lock-wait=5 --check HO" Tab Q
step_list "the options after --drive" "--select --set --show" \
  "$setup --drive=A:floppy --s" Tab Tab
# pztune completes its names, the keys as their values, and a program name
# as its argument.
step "pztune --set" "\$ $pztune --set Help=" "$pztune --set he" Tab
step_list "a function key" "F1 F10" "$pztune --set Help=F1" Tab Tab
step "pztune's program name" "\$ $pztune PZ.EXE Q" "$pztune P" Tab Q
step "pztune --show" "\$ $pztune --show PZ.EXE Q" "$pztune --show P" Tab Q
step "pztune after --drive" "\$ $pztune --drive=C:. --show PZ.EXE Q" \
  "$pztune --drive=C:. --show P" Tab Q
# pckeys completes its options.
step_list "pckeys" "-- --help --version -V -h" "$pckeys -" Tab Tab

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "completion: all checks passed"
