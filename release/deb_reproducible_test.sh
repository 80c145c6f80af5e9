#!/usr/bin/env bash
# Checks that the .deb is reproducible.
#
# Usage: deb_reproducible_test.sh CPACK CPACK_CONFIG
#
# The script needs cpack and lintian. It makes the .deb, and its package of
# debug symbols when the build has them, twice from one build tree: first
# under umask 002, in a long folder, in another time zone and language;
# then under umask 022, in a short folder, with TZ=UTC and LC_ALL=C. Both
# runs leave SOURCE_DATE_EPOCH unset, so the package takes its date from
# the sources. The two sets of packages must be the same byte for byte, and
# lintian --pedantic must have nothing to say about the packages made under
# 022. release/deb_test.sh checks the packages made under 002.
set -uo pipefail
cpack=$1 config=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

first=$work/a/folder/of/a/longer/name
second=$work/b
if ! (umask 002 && env -u SOURCE_DATE_EPOCH TZ=Pacific/Kiritimati \
  LANG=de_DE.UTF-8 LC_ALL= "$cpack" --config "$config" -G DEB -B "$first") \
  >"$work/first.log" 2>&1; then
  cat "$work/first.log"
  fail "cpack under umask 002"
fi
if ! (umask 022 && env -u SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C \
  "$cpack" --config "$config" -G DEB -B "$second") >"$work/second.log" 2>&1; then
  cat "$work/second.log"
  fail "cpack under umask 022"
fi
names() { (cd "$1" && ls ./*.deb ./*.ddeb 2>/dev/null | sort); }
[ -n "$(names "$first")" ] || fail "no package made"
[ "$(names "$first")" = "$(names "$second")" ] ||
  fail "the packages are named differently: $(names "$first") | $(names "$second")"
for package in $(names "$first"); do
  if ! cmp "$first/$package" "$second/$package"; then
    fail "$package differs"
    diff <(dpkg-deb -c "$first/$package") <(dpkg-deb -c "$second/$package") | head -20
  fi
done

lintian --pedantic --fail-on error,warning,pedantic "$second"/*.deb \
  "$second"/*.ddeb >"$work/lintian.log" 2>&1 ||
  fail "lintian --pedantic: $(grep -E '^[EWP]: ' "$work/lintian.log" | tr '\n' ' ')"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "deb: made twice, the same: $(names "$first" | tr '\n' ' ')"
