#!/usr/bin/env bash
# Builds the programs (the dev preset, on every core), writes a fresh sample
# viewer file to out/pztune/PZ.EXE and opens pztune on it in this terminal.
# Afterwards it lists the bytes that changed, as cmp -l gives them: the
# offset (from 1, in decimal), then the old and the new value in octal.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev
cmake --build --preset dev -j"$(nproc)" --target pztune setup pckeys make_sample_viewer
mkdir -p out/pztune
build/make_sample_viewer out/pztune/PZ.ORIG
cp out/pztune/PZ.ORIG out/pztune/PZ.EXE
status=0
(cd out/pztune && ../../build/pztune PZ.EXE) || status=$?
echo "pztune ended with status $status; bytes changed in out/pztune/PZ.EXE:"
cmp -l out/pztune/PZ.ORIG out/pztune/PZ.EXE || true
exit "$status"
