#!/usr/bin/env bash
# cmake --install from the build tree into a scratch prefix, then cpack (as
# one may run it in between, which writes install_manifest.txt anew), then
# make uninstall: the prefix is as it was before the install, each file
# and folder with its mode. Twice: into a prefix that holds other files in
# the folders the install uses (with the cpack run), and into one that
# does not exist yet. The
# installed man pages and README name the documents under the prefix.
#   install_test.sh BUILD_DIR PACKAGE PZTUNE SETUP PCKEYS
set -uo pipefail
build=$1 package=$2 pztune=$3 setup=$4 pckeys=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
# The install's own list, kept out of the build tree's (which an install by
# hand may have written).
export DOSUTILS_INSTALL_MANIFEST=$work/manifest.txt
# Every file and folder under the prefix with its mode.
tree() { (cd "$1" 2>/dev/null && find . -printf '%M %p\n' | LC_ALL=C sort); }

for kind in shared new; do
  prefix=$work/$kind/prefix
  if [ "$kind" = shared ]; then
    mkdir -p "$prefix/bin" "$prefix/share/doc/other" "$prefix/share/man/man1"
    echo other >"$prefix/bin/other"
    echo other >"$prefix/share/doc/other/README"
    chmod 0750 "$prefix/share/doc/other"
  fi
  before=$(tree "$prefix")
  if ! (umask 002 && cmake --install "$build" --prefix "$prefix") \
    >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    expect_eq "$kind: cmake --install" failed passed
    continue
  fi
  doc=$prefix/share/doc/$package
  [ -x "$prefix/bin/$setup" ] || expect_eq "$kind: $setup installed" no yes
  expect_eq "$kind: $pztune.1.gz names the copyright here" \
    "$(zcat "$prefix/share/man/man1/$pztune.1.gz" | grep -c "^\.IR $doc/copyright \.\$")" 1
  expect_eq "$kind: README names the examples here" \
    "$(grep -c "$doc/examples/PZ.EXE" "$doc/README.md")" 1
  expect_eq "$kind: completions" \
    "$(ls "$prefix/share/bash-completion/completions" | tr '\n' ' ')" \
    "$(printf '%s\n' "$pckeys" "$pztune" "$setup" | sort | tr '\n' ' ')"
  expect_eq "$kind: folders rwxr-xr-x under umask 002" \
    "$(find "$prefix/share/doc/$package" "$prefix/share/bash-completion" \
         -type d -printf '%M\n' | sort -u)" drwxr-xr-x
  # Once is enough to show that a package's install keeps out of the list.
  if [ "$kind" = shared ] &&
    ! cpack --config "$build/CPackConfig.cmake" -B "$work/$kind/pkg" \
      >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    expect_eq "$kind: cpack" failed passed
  fi
  if ! cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1; then
    cat "$work/uninstall.log"
    expect_eq "$kind: make uninstall" failed passed
  fi
  expect_eq "$kind: the prefix after uninstalling" "$(tree "$prefix")" "$before"
  [ -e "$DOSUTILS_INSTALL_MANIFEST" ] &&
    expect_eq "$kind: the install's list after uninstalling" present gone
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "install: installed, packaged and uninstalled, the prefixes as they were"
