#!/usr/bin/env bash
# Checks that make uninstall undoes cmake --install.
#
# Usage: install_test.sh BUILD_DIR PACKAGE PZTUNE SETUP PCKEYS
#
# PZTUNE, SETUP and PCKEYS are the installed names. The script needs cmake
# and cpack. It runs cmake --install from the build tree into a scratch
# prefix, then cpack, then make uninstall. A user may run cpack in between,
# and cpack writes install_manifest.txt anew. Afterwards the prefix must be
# as it was before the install, with each file and folder in its mode. The
# script does this twice: once into a prefix whose folders already hold
# other files (with the cpack run), and once into a prefix that does not
# exist yet. It also checks that the installed man pages and README name
# the documents under the prefix.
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
# Keep the install's list apart from the build tree's list, which an install
# by hand may have written.
export DOSUTILS_INSTALL_MANIFEST=$work/manifest.txt
# Lists every file and folder under the prefix with its mode.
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
  # One cpack run is enough to show that a package's install does not change
  # the list.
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
