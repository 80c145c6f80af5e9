#!/usr/bin/env bash
# Opens pztune on a fresh sample viewer file in this terminal, then lists
# the bytes that the session changed.
#
# Usage: scripts/try-pztune.sh
#
# The terminal must be at least 80x25. The script needs what the build
# needs (see scripts/deps.sh). It builds the programs with the release
# preset on every core, writes a fresh sample viewer file to
# out/pztune/PZ.EXE and runs pztune on it. Afterwards it lists the bytes
# that changed, one on each line: the offset from the start of the file,
# the old value and the new value, all in hexadecimal. If no byte changed,
# it says so.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release
cmake --build --preset release -j"$(nproc)" --target pztune setup pckeys make_sample_viewer
mkdir -p out/pztune
build-release/make_sample_viewer out/pztune/PZ.ORIG
cp out/pztune/PZ.ORIG out/pztune/PZ.EXE
status=0
(cd out/pztune && ../../build-release/pztune PZ.EXE) || status=$?
echo "pztune ended with status $status."
# byte_changes prints the offset, counted from 1, in decimal and the bytes
# in octal. If it cannot compare the files, because one is missing or the
# lengths differ, it says so.
# shellcheck source=../host/testing/byte_changes.sh
source host/testing/byte_changes.sh
if ! changes=$(byte_changes out/pztune/PZ.ORIG out/pztune/PZ.EXE); then
  echo "$changes"
elif [ -z "$changes" ]; then
  echo "No byte of out/pztune/PZ.EXE changed."
else
  echo "Bytes changed in out/pztune/PZ.EXE (hexadecimal):"
  echo "  offset  old new"
  while read -r offset old new; do
    printf '  %06x  %02x  %02x\n' $((offset - 1)) "0$old" "0$new"
  done <<<"$changes"
fi
exit "$status"
