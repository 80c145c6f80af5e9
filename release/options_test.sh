#!/usr/bin/env bash
# The built programs' --version and --help, and pztune's rule that only an
# argument starting with -- is an option, so that ./--help is a file; the
# sample viewer tool's --help.
#   options_test.sh VERSION PZTUNE SETUP PCKEYS MAKE_SAMPLE_VIEWER
set -uo pipefail
version=$1
pztune=$(realpath "$2") setup=$(realpath "$3") pckeys=$(realpath "$4")
make_sample=$(realpath "$5")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  got:      %q\n  expected: %q\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
# run PROGRAM ARGS...: sets out, err and status; no terminal on stdin.
run() {
  "$@" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for pair in "pztune:$pztune" "setup:$setup" "pckeys:$pckeys"; do
  name=${pair%%:*} prog=${pair#*:}
  run "$prog" --version
  expect_eq "$name --version" "$status|$out|$err" "0|$name (dosutils) $version|"
  run "$prog" --help
  expect_eq "$name --help status and stderr" "$status|$err" "0|"
  case $out in
    *"--version  show the version and exit"*) ;;
    *) expect_eq "$name --help lists --version" "$out" "(the options)" ;;
  esac
done

# The sample viewer tool takes --help as an option too, not as a file name.
mkdir "$work/tool" && cd "$work/tool" || exit 1
run "$make_sample" --help
expect_eq "make_sample_viewer --help" "$status|$(printf '%s\n' "$out" | head -1)|$err|$(ls -A)" \
  "0|usage: make_sample_viewer FILE||"
run "$make_sample" --nonsense
expect_eq "make_sample_viewer --nonsense" "$status|$out|$(ls -A)" "2||"

cd "$work" || exit 1
"$make_sample" ./--help >/dev/null || exit 1
cp -- --help original
# F10 on the form, from piped input: the file was opened, and left alone.
printf '\033[21~' | "$pztune" ./--help >out 2>err
expect_eq "pztune ./--help" "$?|$(cat out)|$(cat err)" "0||"
cmp -s -- --help original || expect_eq "./--help unchanged" "changed" "unchanged"
run "$pztune" --help
expect_eq "pztune --help beside a file named --help" "$status" "0"
case $out in
  *"PZTUNE [program-name]"*) ;;
  *) expect_eq "pztune --help prints the usage" "$out" "(the usage)" ;;
esac
run "$pztune" ./--nothing
expect_eq "pztune ./--nothing" "$status|$err" "1|
Parameter error, program ./--nothing not found."

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "options: all checks passed"
