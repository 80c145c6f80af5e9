#!/usr/bin/env bash
# Checks the options of the built programs.
#
# Usage: options_test.sh VERSION BUG_REPORTS PZTUNE SETUP PCKEYS
#                        MAKE_SAMPLE_VIEWER
#
# The script checks --version and --help, whose last line says where to
# report bugs, and that these texts use the name by which the program was
# started. It checks pztune's rule that only an argument that starts with -
# is an option, so that ./--help is a file, and that "--" may come before a
# file whose name starts with -. It also checks the --help of the sample
# viewer tool.
set -uo pipefail
version=$1 bugs=$2
pztune=$(realpath "$3") setup=$(realpath "$4") pckeys=$(realpath "$5")
make_sample=$(realpath "$6")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  got:      %q\n  expected: %q\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
# run PROGRAM ARGS... runs the program without a terminal on standard input
# and sets out, err and status.
run() {
  "$@" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

notice="Copyright (C) 2026 the dosutils authors.
License MIT: <https://opensource.org/license/mit>.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law."
# Run each program under its own name and through a link with another name.
# The texts must name the program as it was started.
mkdir "$work/bin"
for pair in "pztune:$pztune" "setup:$setup" "pckeys:$pckeys"; do
  name=${pair%%:*} prog=${pair#*:}
  ln -s "$prog" "$work/bin/my-$name"
  for as in "$name:$prog" "my-$name:$work/bin/my-$name"; do
    name=${as%%:*} prog=${as#*:}
    run "$prog" --version
    expect_eq "$name --version" "$status|$out|$err" "0|$name (dosutils) $version
$notice|"
    run "$prog" --help
    expect_eq "$name --help status and stderr" "$status|$err" "0|"
    case $out in
      *"Usage: $name "*"-V, --version  show the version and exit"*) ;;
      *) expect_eq "$name --help: the usage and -V" "$out" "(the options)" ;;
    esac
    expect_eq "$name --help: its last lines" "$(tail -2 <<<"$out")" "
Report bugs to: $bugs"
    run "$prog" --bogus
    expect_eq "$name --bogus" "$status|$out|$err" "1||$name: unknown option '--bogus'
Try '$name --help' for more information."
  done
done


# The sample viewer tool also takes --help as an option, not as a file name.
mkdir "$work/tool" && cd "$work/tool" || exit 1
run "$make_sample" --help
expect_eq "make_sample_viewer --help" "$status|$(printf '%s\n' "$out" | head -1)|$err|$(ls -A)" \
  "0|usage: make_sample_viewer FILE||"
run "$make_sample" --nonsense
expect_eq "make_sample_viewer --nonsense" "$status|$out|$(ls -A)" "2||"

cd "$work" || exit 1
"$make_sample" ./--help >/dev/null || exit 1
cp -- --help original
# F10 on the form, from piped input: the file was opened and left alone.
printf '\033[21~' | "$pztune" ./--help >out 2>err
expect_eq "pztune ./--help" "$?|$(cat out)|$(cat err)" "0||"
cmp -s -- --help original || expect_eq "./--help unchanged" "changed" "unchanged"
# The front end's own message names the program too.
run "$work/bin/my-pztune" ./--help
expect_eq "my-pztune, input ended" "$status|$out|$err" \
  "2||my-pztune: input ended while the program was waiting for a key"

run "$pztune" --help
expect_eq "pztune --help beside a file named --help" "$status" "0"
case $out in
  *"PZTUNE [program-name]"*) ;;
  *) expect_eq "pztune --help prints the usage" "$out" "(the usage)" ;;
esac
run "$pztune" ./--nothing
expect_eq "pztune ./--nothing" "$status|$err" "1|
Parameter error, program ./--nothing not found."

# --show and --set keep standard output for the lines of the block, so a
# missing file gives the message and the usage text on standard error only.
usage=$("$pztune" '?' </dev/null)
for mode in --show "--set Help=F1"; do
  # shellcheck disable=SC2086 # the mode's words
  run "$pztune" $mode MISSING.EXE
  expect_eq "pztune $mode MISSING.EXE" "$status|$out|$err" "1||
Parameter error, program MISSING.EXE not found.
$usage"
done

# "--" ends the options, so the file after it may start with -.
cp original ./-x.exe
printf '\033[21~' | "$pztune" -- -x.exe >out 2>err
expect_eq "pztune -- -x.exe" "$?|$(cat out)|$(cat err)" "0||"
run "$pztune" --show -- -x.exe
expect_eq "pztune --show -- -x.exe" "$status|$(head -1 <<<"$out")|$err" "0|Help=F1|"
run "$setup" --set parity=1 -- -x.spc
expect_eq "setup --set parity=1 -- -x.spc" "$status|$out|$err" "0||"
run "$setup" --check -- -x.spc
expect_eq "setup --check -- -x.spc" "$status|$out|$err" \
  "0|-x.spc: 300 baud, character mode, 0 key definitions|"
run "$setup" --check -x.spc
expect_eq "setup --check -x.spc" "$status|$out" \
  "0|-x.spc: 300 baud, character mode, 0 key definitions"
run "$pckeys" -- -x
expect_eq "pckeys -- -x" "$status|$out|$err" "1||pckeys: extra operand '-x'
Try 'pckeys --help' for more information."

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "options: all checks passed"
