#!/usr/bin/env bash
# Builds the .deb from the build tree, unpacks it with dpkg-deb -x into a
# scratch folder and checks what it holds: its control fields, its exact
# file list, the gzipped man pages and changelog, the stripped binaries,
# the examples (the answer script run again, pztune --show on the sample
# viewer) and each program's --version; then lintian must report no error
# and no warning, and hardening-check must pass on the binaries of a build
# with the hardening flags.
#   deb_test.sh CPACK CPACK_CONFIG VERSION PACKAGE PZTUNE SETUP PCKEYS HARDENED
# (PZTUNE, SETUP and PCKEYS are the installed names; HARDENED is 1 for a
# build with DOSUTILS_HARDENING, 0 for one without, such as the sanitizers'.)
set -uo pipefail
cpack=$1 config=$2 version=$3 package=$4
names=("$5" "$6" "$7")
setup=$6 pztune=$5 hardened=$8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect_eq() {  # expect_eq WHAT ACTUAL EXPECTED
  if [ "$2" != "$3" ]; then
    printf 'FAIL: %s\n  got:      %s\n  expected: %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}
for tool in lintian hardening-check readelf; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is missing (scripts/deps.sh --tests installs it)"; exit 1; }
done

if ! "$cpack" --config "$config" -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
debs=("$work"/pkg/*.deb)
expect_eq "one .deb" "${#debs[@]}" 1
deb=${debs[0]}
expect_eq "file name" "$(basename "$deb")" \
  "${package}_${version}_$(dpkg --print-architecture).deb"
expect_eq "package name" "$(dpkg-deb -f "$deb" Package)" "$package"
expect_eq "package version" "$(dpkg-deb -f "$deb" Version)" "$version"
case $(dpkg-deb -f "$deb" Maintainer) in
  ?*" <"?*@?*">") ;;
  *) expect_eq "Maintainer with an address" "$(dpkg-deb -f "$deb" Maintainer)" "NAME <ADDRESS>" ;;
esac
case $(dpkg-deb -f "$deb" Depends) in
  *libncursesw6*) ;;
  *) expect_eq "Depends names ncursesw" "$(dpkg-deb -f "$deb" Depends)" "libncursesw6, ..." ;;
esac

# Every file and folder, and nothing else.
doc=usr/share/doc/$package
expected=$({
  printf '%s\n' usr/ usr/bin/ usr/share/ usr/share/doc/ "$doc/" \
    "$doc/README.md" "$doc/changelog.gz" "$doc/copyright" "$doc/docs/" \
    "$doc/docs/keys.md" "$doc/docs/terminal.md" "$doc/examples/" \
    "$doc/examples/HOST.SPC" "$doc/examples/PZ.EXE" \
    "$doc/examples/create-host-spc.sh" usr/share/man/ usr/share/man/man1/
  for name in "${names[@]}"; do
    printf '%s\n' "usr/bin/$name" "usr/share/man/man1/$name.1.gz"
  done
} | sort)
expect_eq "files" "$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | sort)" \
  "$expected"

root=$work/root
dpkg-deb -x "$deb" "$root" || exit 1
# gzip -n: no file name and no time stamp in the header (flags and mtime 0).
gz_header() { od -An -tx1 -N8 "$1" | tr -d ' \n'; }
for i in 0 1 2; do
  page=$root/usr/share/man/man1/${names[i]}.1.gz
  expect_eq "${names[i]}.1.gz header" "$(gz_header "$page")" 1f8b080000000000
  expect_eq "${names[i]}.1.gz names ${names[i]}" \
    "$(zcat "$page" | sed -n 's/^\.TH \([^ ]*\) 1 .*/\1/p')" \
    "$(printf '%s' "${names[i]}" | tr '[:lower:]' '[:upper:]')"
  expect_eq "${names[i]} stripped" \
    "$(readelf -S "$root/usr/bin/${names[i]}" | grep -c -e '\.symtab' -e '\.debug')" 0
  out=$("$root/usr/bin/${names[i]}" --version </dev/null 2>&1)
  expect_eq "${names[i]} --version" "$?|$(printf '%s\n' "$out" | head -1)" \
    "0|${names[i]} (dosutils) $version"
done
expect_eq "changelog.gz header" "$(gz_header "$root/$doc/changelog.gz")" 1f8b080000000000
expect_eq "changelog.gz, first line" "$(zcat "$root/$doc/changelog.gz" | head -1)" \
  "$package ($version) unstable; urgency=medium"
expect_eq "copyright, first line" "$(head -1 "$root/$doc/copyright")" \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# The README speaks of the installed programs, never of the build tree.
expect_eq "README without build/" "$(grep -c 'build/' "$root/$doc/README.md")" 0
grep -q "| $setup\$" "$root/$doc/README.md" ||
  expect_eq "README runs $setup in its script" missing present

# The examples: the answer script, run with the unpacked setup, writes
# HOST.SPC again byte for byte; pztune --show reads the sample viewer.
examples=$root/$doc/examples
expect_eq "answer script executable" "$(stat -c %A "$examples/create-host-spc.sh")" -rwxr-xr-x
mkdir "$work/try" && cd "$work/try" || exit 1
SETUP=$root/usr/bin/$setup sh "$examples/create-host-spc.sh" >/dev/null 2>&1
expect_eq "answer script status" "$?" 0
cmp -s HOST.SPC "$examples/HOST.SPC" || expect_eq "HOST.SPC again" differs same
printf '%s\r\n' "9600 ; Line Speed (Baud Rate) to be used?" \
  "Y ; Block Mode? (Y=Block N=Character)" \
  "Y ; Half-Duplex? (Y=Half-Duplex N=Full-Duplex)" \
  "1 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)" "1 ; Stop Bits? (1 or 2)" \
  "Y ; Automatic New Line? (Y=Yes N=No)" "Y ; Automatic Line Feed? (Y=Yes N=No)" \
  "Y ; Carriage Return? (Y=CR N=CR-LF)" "N ; Null Suppress? (Y=Yes N=No)" \
  "4 ; Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)" \
  "Y ; Scrolling? (Y=Yes N=No)" "0 ; Prompt Character from Host? (0=none)" \
  "N ; START/STOP (XON/XOFF) enabled? (Y=Yes N=No)" \
  "N ; Would you like to change any of the above entries?" \
  "N ; Do you wish to modify any key definitions? (Y=Yes N=No)" \
  "NUL ; To save specification values enter filename" "" "" >want.spc
printf '\032' >>want.spc
cmp -s want.spc "$examples/HOST.SPC" || expect_eq "HOST.SPC bytes" differs "the README's"
out=$("$root/usr/bin/$pztune" --show "$examples/PZ.EXE" </dev/null 2>&1)
expect_eq "$pztune --show on the example" "$?|$out" "0|Help=F1
Page/Half=F2
End=F3
Top=F4
RFind=F5
RCmd=F6
Left=F7
Right=F8
Bottom=F9
Text/Hex=F10
normal_attr=1e
title_attr=70
fkey_attr=4f
entry_border=01
exit_border=00
exit_attr=07"

# No error and no warning from lintian (the informational tags are let
# be); hardening-check on the binaries. The processor's control-flow marks
# are not asked for: Debian 12's C start-up files carry none, so no program
# linked there has them.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
expect_eq "lintian (errors and warnings)" \
  "$?|$(grep -E '^[EW]: ' "$work/lintian.log" | tr '\n' ' ')" "0|"
if [ "$hardened" = 1 ]; then
  hardening-check --nocfprotection "${names[@]/#/$root/usr/bin/}" >"$work/hardening.log" 2>&1 ||
    expect_eq "hardening-check" "$(grep -v ': yes' "$work/hardening.log" | tr '\n' ' ')" passed
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "deb: $(basename "$deb") unpacked, checked and run"
