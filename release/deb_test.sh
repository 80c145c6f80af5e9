#!/usr/bin/env bash
# Builds the .deb from the build tree, unpacks it with dpkg-deb -x into a
# scratch folder and runs each program's --version from there; checks the
# package's name, version and installed files.
#   deb_test.sh CPACK CPACK_CONFIG VERSION PZTUNE_NAME SETUP_NAME PCKEYS_NAME
set -uo pipefail
cpack=$1 config=$2 version=$3
names=("$4" "$5" "$6")
programs=(pztune setup pckeys)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

if ! "$cpack" --config "$config" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
debs=("$work"/pkg/*.deb)
expect_eq "one .deb" "${#debs[@]}" 1
deb=${debs[0]}
expect_eq "package name" "$(dpkg-deb -f "$deb" Package)" dosutils
expect_eq "package version" "$(dpkg-deb -f "$deb" Version)" "$version"
case $(dpkg-deb -f "$deb" Depends) in
  *libncursesw6*) ;;
  *) expect_eq "Depends names ncursesw" "$(dpkg-deb -f "$deb" Depends)" "libncursesw6, ..." ;;
esac

root=$work/root
dpkg-deb -x "$deb" "$root" || exit 1
for i in 0 1 2; do
  out=$("$root/usr/bin/${names[i]}" --version </dev/null 2>&1)
  expect_eq "${names[i]} --version" "$?|$out" "0|${programs[i]} (dosutils) $version"
done

# The programs and their man pages, under the installed names, and nothing
# else in bin/ and man1/.
expect_eq "bin/" "$(ls "$root/usr/bin" | sort | tr '\n' ' ')" \
  "$(printf '%s\n' "${names[@]}" | sort | tr '\n' ' ')"
expect_eq "man1/" "$(ls "$root/usr/share/man/man1" | sort | tr '\n' ' ')" \
  "$(printf '%s.1\n' "${names[@]}" | sort | tr '\n' ' ')"
for i in 0 1 2; do
  expect_eq "${names[i]}.1 names ${names[i]}" \
    "$(sed -n 's/^\.TH \([^ ]*\) 1 .*/\1/p' "$root/usr/share/man/man1/${names[i]}.1")" \
    "$(printf '%s' "${names[i]}" | tr '[:lower:]' '[:upper:]')"
done
for doc in README.md LICENSE CHANGELOG.md CONTRIBUTING.md docs/keys.md; do
  [ -f "$root/usr/share/doc/dosutils/$doc" ] || expect_eq "doc/dosutils/$doc" missing present
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "deb: $(basename "$deb") unpacked and run"
