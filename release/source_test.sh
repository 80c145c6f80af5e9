#!/usr/bin/env bash
# Checks that the source package holds the tree of the last commit and
# nothing else.
#
# Usage: source_test.sh CPACK SOURCE_CONFIG SOURCE_DIR TOP_FOLDER
#
# The script needs cpack, git and tar, and it exits with status 77
# (skipped) outside a git checkout. It makes the source package with
# "cpack --config CPackSourceConfig.cmake". The package must hold exactly
# the files that git lists for HEAD, under one folder named after the
# package and the version, and cmake/source_commit.txt must name that
# commit. The build folders in the source tree, including this test's own,
# and every other file that is not committed must stay out.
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
