#!/usr/bin/env bash
# Measures how much later than a plain printf of the same bytes the first
# complete screen of pztune and of setup appears.
#
# Usage: [RUNS=N] scripts/bench-first-screen.sh
#
# The script builds and measures the programs twice: with the C++ runtime
# linked in (the release preset, in build-release/) and with the shared
# runtime, as the .deb has them (the package preset, in build-package/). It
# also builds the timer in the dev build. It needs what the build needs
# (see scripts/deps.sh).
#
# Each program runs in an 80x25 pseudo-terminal with TERM=xterm-256color,
# and pztune opens the sample viewer file. The first screen is everything
# that the program writes before its first key wait asks the terminal for
# the kitty keyboard protocol. The script then takes RUNS turns (21 by
# default). In each turn, printf writes those bytes into a fresh pty and the
# program runs in another one. Each run is timed from the fork until the
# last byte of the screen has been read. The script prints the medians and
# their difference.
#
# The target for the release build is that each program is within 1 ms of
# printf, and the script exits with status 1 when one is not. The figures
# for the shared runtime are for information only. All figures vary with
# the load of the machine, so run the script on a quiet machine.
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
