#!/usr/bin/env bash
# The source package (cpack --config CPackSourceConfig.cmake) holds the
# tree of the last commit and nothing else: exactly the files git ls-files
# lists for HEAD, under one folder named after the package and the version,
# with cmake/source_commit.txt naming that commit. The build folders in the
# source tree (this test's own among them) and any other file that is not
# committed stay out.
# Skipped (77) outside a git checkout.
#   source_test.sh CPACK SOURCE_CONFIG SOURCE_DIR TOP_FOLDER
set -uo pipefail
cpack=$1 config=$2 source=$3 top=$4
if ! git -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  echo "not a git checkout: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

if ! "$cpack" --config "$config" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack --config $config"
  exit 1
fi
tarball=$work/$top.tar.gz
[ -f "$tarball" ] || { ls "$work"; echo "FAIL: no $top.tar.gz"; exit 1; }
expect_eq "the files" \
  "$(tar -tzf "$tarball" | grep -v '/$' | sed "s|^$top/||" | LC_ALL=C sort)" \
  "$(git -C "$source" ls-tree -r --name-only HEAD | LC_ALL=C sort)"
expect_eq "the commit it names" \
  "$(tar -xzOf "$tarball" "$top/cmake/source_commit.txt" | cut -d' ' -f1)" \
  "$(git -C "$source" rev-parse HEAD)"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "source package: $(basename "$tarball"), the committed tree"
