#!/usr/bin/env bash
# Builds the programs (the release preset, on every core), writes a fresh
# sample viewer file to out/pztune/PZ.EXE and opens pztune on it in this
# terminal, which must be 80x25 or larger. Afterwards it lists the bytes
# that changed, one line each: the offset from the start of the file, the
# old and the new value, all in hexadecimal; or says that none did.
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
# byte_changes: the offset counted from 1 in decimal, the bytes in octal;
# a file that cannot be compared (gone, or of another length) is said so.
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
