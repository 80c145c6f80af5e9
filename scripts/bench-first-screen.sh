#!/usr/bin/env bash
# How long after a plain printf of the same bytes the first complete screen
# of pztune and of setup appears, for the programs with the C++ runtime
# linked in (the release preset, build-release/) and with the shared one
# (the package preset, build-package/, as the .deb has them). Each program
# runs in an 80x25 pseudo-terminal with TERM=xterm-256color (pztune on the
# sample viewer file); its first screen is what it writes before its first
# key wait asks the terminal for the kitty keyboard protocol. Then, RUNS
# times (21 by default) in turns, printf writes those bytes into a fresh
# pty and the program runs in another, each timed from the fork until the
# screen's last byte is read; the script prints the medians and their
# difference. Target, for the release build: each program within 1 ms of
# printf; exits 1 when one is not. The shared runtime's figures are for
# information. They move with the load of the machine: run it on a quiet
# one.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-21}
for preset in release package; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$(nproc)" \
    --target pztune setup make_sample_viewer >/dev/null
done
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)" --target first_screen_timer >/dev/null
root=$PWD
timer=$root/build/bench/first_screen_timer

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$root/build-release/make_sample_viewer" PZ.EXE
export TERM=xterm-256color

ok=0
for build in build-release build-package; do
  for program in "pztune PZ.EXE" setup; do
    # shellcheck disable=SC2086
    line=$("$timer" "$runs" "$root/$build"/$program)
    delta=$(sed -E 's/.*, ([+-][0-9.]+) ms \(.*/\1/' <<<"$line")
    verdict=PASS
    if [ "$build" = build-package ]; then
      verdict="(shared runtime)"
    elif ! awk -v d="$delta" 'BEGIN { exit !(d <= 1.0) }'; then
      verdict=FAIL
      ok=1
    fi
    echo "$build: $line  $verdict"
  done
done
if [ "$ok" -eq 0 ]; then echo "bench: PASS"; else echo "bench: FAIL"; fi
exit "$ok"
