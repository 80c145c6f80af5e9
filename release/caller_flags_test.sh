#!/usr/bin/env bash
# Checks that the caller's compiler and linker flags take precedence over
# the project's hardening defaults.
#
# Usage: caller_flags_test.sh CMAKE SOURCE_DIR CXX_COMPILER
#
# The script configures the sources as a distribution's build would, with
# Debian's flags from dpkg-buildflags. Without dpkg-buildflags, it uses the
# same flags written out by hand. It adds two choices of its own:
# -D_FORTIFY_SOURCE=3 instead of 2, and no control-flow protection. The
# compile and link commands must carry those flags as given, and the
# project's hardening must add no flag that would change or repeat them.
# The hardening that the caller left open (stack clash protection and
# BIND_NOW) must still be added.
set -uo pipefail
cmake=$1 source=$2 cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
if command -v dpkg-buildflags >/dev/null; then
  cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  ldflags=$(dpkg-buildflags --get LDFLAGS)
else
  cxxflags="-g -O2 -fstack-protector-strong -Wformat -Werror=format-security -Wdate-time -D_FORTIFY_SOURCE=2"
  ldflags="-Wl,-z,relro"
fi
cxxflags="${cxxflags//-D_FORTIFY_SOURCE=2/-D_FORTIFY_SOURCE=3} -fcf-protection=none"
if ! CXXFLAGS=$cxxflags LDFLAGS=$ldflags "$cmake" -S "$source" -B "$work/build" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the configure step"
  exit 1
fi
compile=$(grep -o '"command": "[^"]*/customizer/pztune\.cc"' \
  "$work/build/compile_commands.json")
link=$(cat "$work/build/customizer/CMakeFiles/pztune.dir/link.txt")
# count WORDS REGEX prints how many of the words match REGEX as a whole.
count() { tr ' ' '\n' <<<"$1" | grep -cxE -- "$2"; }
expect_eq "-D_FORTIFY_SOURCE=3 alone" "$(count "$compile" '-[DU]_FORTIFY_SOURCE(=.*)?')|$(count "$compile" '-D_FORTIFY_SOURCE=3')" "1|1"
expect_eq "one stack protector" "$(count "$compile" '-f(no-)?stack-protector.*')" 1
expect_eq "-Wformat once" "$(count "$compile" '-Wformat')" 1
expect_eq "-Werror=format-security once" "$(count "$compile" '-Werror=format-security')" 1
expect_eq "control-flow protection as given" "$(count "$compile" '-fcf-protection(=.*)?')|$(count "$compile" '-fcf-protection=none')" "1|1"
expect_eq "one file prefix map, the caller's" "$(count "$compile" '-ffile-prefix-map=.*')" 1
expect_eq "stack clash protection added" "$(count "$compile" '-fstack-clash-protection')" 1
expect_eq "RELRO once" "$(count "$link" '-Wl,-z,relro')" 1
expect_eq "BIND_NOW added" "$(count "$link" '-Wl,-z,now')" 1

if [ "$failures" -ne 0 ]; then
  echo "compile: $compile"
  echo "link: $link"
  echo "$failures failures"
  exit 1
fi
echo "caller's flags: kept as given"
