#!/usr/bin/env bash
# Builds the .deb and checks what it holds.
#
# Usage: deb_test.sh CPACK CPACK_CONFIG VERSION PACKAGE PZTUNE SETUP PCKEYS
#                    HARDENED DEBUG_SYMBOLS README
#
# PZTUNE, SETUP and PCKEYS are the installed names. HARDENED is 1 for a
# build with DOSUTILS_HARDENING and 0 for a build without it, such as the
# sanitizer builds. DEBUG_SYMBOLS is 1 for a build with debug information.
# README is the README of the source tree. The script needs cpack,
# dpkg-deb, lintian, readelf and, for a hardened build, hardening-check.
#
# The script builds the .deb from the build tree under umask 002 and
# unpacks it with dpkg-deb -x into a scratch folder. It checks the control
# fields; the exact file list, with every folder rwxr-xr-x; the gzipped man
# pages, which name the installed documents' folder, and the gzipped
# changelog; the stripped binaries; the README without the parts for
# developers; the examples, by running the answer script again and pztune
# --show on the sample viewer; and each program's --version. When the build
# has debug information, it also checks the package of debug symbols beside
# the .deb. Finally, lintian --pedantic must report no error, warning or
# pedantic tag, and hardening-check must pass on the binaries of a build
# with the hardening flags.
set -uo pipefail
cpack=$1 config=$2 version=$3 package=$4
names=("$5" "$6" "$7")
setup=$6 pztune=$5 hardened=$8 debug_symbols=$9 readme=${10}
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

if ! (umask 002 && "$cpack" --config "$config" -G DEB -B "$work/pkg") \
  >"$work/cpack.log" 2>&1; then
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
# The programs use the shared C++ runtime, as Debian's packages do.
case $(dpkg-deb -f "$deb" Depends) in
  *libstdc++6*) ;;
  *) expect_eq "Depends names libstdc++" "$(dpkg-deb -f "$deb" Depends)" "libstdc++6, ..." ;;
esac

# The package must hold every one of these files and folders, and nothing
# else.
doc=usr/share/doc/$package
expected=$({
  printf '%s\n' usr/ usr/bin/ usr/share/ usr/share/doc/ "$doc/" \
    "$doc/README.md" "$doc/changelog.gz" "$doc/copyright" "$doc/docs/" \
    "$doc/docs/keys.md" "$doc/docs/terminal.md" "$doc/examples/" \
    "$doc/examples/HOST.SPC" "$doc/examples/PZ.EXE" \
    "$doc/examples/create-host-spc.sh" usr/share/man/ usr/share/man/man1/ \
    usr/share/bash-completion/ usr/share/bash-completion/completions/
  for picture in pztune-form pztune-help setup-menu setup-keys; do
    printf '%s\n' "$doc/docs/pictures/$picture.svg"
  done
  printf '%s\n' "$doc/docs/pictures/"
  for name in "${names[@]}"; do
    printf '%s\n' "usr/bin/$name" "usr/share/man/man1/$name.1.gz" \
      "usr/share/bash-completion/completions/$name"
  done
} | sort)
expect_eq "files" "$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | sort)" \
  "$expected"
# Whatever the umask of the build, the folders, the programs and the answer
# script are rwxr-xr-x, and every other file is rw-r--r--.
expect_eq "modes" \
  "$(dpkg-deb -c "$deb" | awk '{print $1}' | sort | uniq -c | awk '{print $2, $1}' | tr '\n' ' ')" \
  "-rw-r--r-- $(($(wc -l <<<"$expected") - 16)) -rwxr-xr-x 4 drwxr-xr-x 12 "

root=$work/root
dpkg-deb -x "$deb" "$root" || exit 1
# With gzip -n, the header holds no file name and no time stamp, so its
# flags and mtime are 0.
gz_header() { od -An -tx1 -N8 "$1" | tr -d ' \n'; }
for i in 0 1 2; do
  page=$root/usr/share/man/man1/${names[i]}.1.gz
  expect_eq "${names[i]}.1.gz header" "$(gz_header "$page")" 1f8b080000000000
  expect_eq "${names[i]}.1.gz names ${names[i]}" \
    "$(zcat "$page" | sed -n 's/^\.TH \([^ ]*\) 1 .*/\1/p')" \
    "$(printf '%s' "${names[i]}" | tr '[:lower:]' '[:upper:]')"
  expect_eq "${names[i]}.1.gz names the copyright where it is" \
    "$(zcat "$page" | grep -c "^\.IR /usr/share/doc/$package/copyright \.\$")" 1
  expect_eq "${names[i]}.1.gz without a placeholder" "$(zcat "$page" | grep -c '@[A-Z_]*@')" 0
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
# The README describes the installed programs, never the build tree, and it
# holds none of the parts for developers: none of their headings, and no
# line made by joining several lines.
installed=$root/$doc/README.md
expect_eq "README without build folders" "$(grep -c 'build/\|build-release/' "$installed")" 0
grep -q "| $setup\$" "$installed" ||
  expect_eq "README runs $setup in its script" missing present
expect_eq "README lines over 200 characters" "$(awk 'length > 200' "$installed" | wc -l)" 0
source_only=$(awk '/^<!-- source -->$/ { s = 1 } /^<!-- \/source -->$/ { s = 0 }
                   s && /^#/' "$readme")
[ -n "$source_only" ] || expect_eq "source-only headings in $readme" none some
while IFS= read -r heading; do
  grep -qxF -- "$heading" "$installed" && expect_eq "README heading '$heading'" shown "left out"
done <<<"$source_only"
expect_eq "README's examples where they are" \
  "$(grep -c "/usr/share/doc/$package/examples/PZ.EXE" "$installed")" 1
expect_eq "README without a placeholder" "$(grep -c '@[A-Z]*@' "$installed")" 0

# Check the examples. The answer script, run with the unpacked setup, must
# write HOST.SPC again byte for byte, and pztune --show must read the sample
# viewer from the examples' folder as drive D:.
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
out=$("$root/usr/bin/$pztune" --drive=D:"$examples" --show D:PZ.EXE </dev/null 2>&1)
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

# The package of debug symbols holds one file for each program, named by
# the program's build ID.
ddebs=("$work"/pkg/*.ddeb)
if [ "$debug_symbols" = 1 ]; then
  expect_eq "one .ddeb" "${#ddebs[@]}" 1
  ddeb=${ddebs[0]}
  expect_eq "debug symbols' file name" "$(basename "$ddeb")" \
    "${package}-dbgsym_${version}_$(dpkg --print-architecture).ddeb"
  expect_eq "debug symbols' Depends" "$(dpkg-deb -f "$ddeb" Depends)" \
    "$package (= $version)"
  wanted=$(for name in "${names[@]}"; do
    id=$(readelf -n "$root/usr/bin/$name" | sed -n 's/.*Build ID: //p')
    echo "./usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
  done | sort)
  expect_eq "debug files" "$(dpkg-deb -c "$ddeb" | awk '$1 ~ /^-/ {print $6}' | sort)" "$wanted"
  expect_eq "debug package modes" \
    "$(dpkg-deb -c "$ddeb" | awk '$1 !~ /^l/ {print $1}' | sort -u | tr '\n' ' ')" \
    "-rw-r--r-- drwxr-xr-x "
else
  expect_eq "no .ddeb without debug information" "$(ls "$work"/pkg/*.ddeb 2>/dev/null)" ""
  ddebs=()
fi

# lintian --pedantic may report only informational tags, and
# hardening-check checks the binaries. The check does not ask for the
# processor's control-flow marks, because Debian 12's C start-up files carry
# none, so no program linked there has them.
lintian --pedantic --fail-on error,warning,pedantic "$deb" "${ddebs[@]}" \
  >"$work/lintian.log" 2>&1
expect_eq "lintian --pedantic" \
  "$?|$(grep -E '^[EWP]: ' "$work/lintian.log" | tr '\n' ' ')" "0|"
if [ "$hardened" = 1 ]; then
  hardening-check --nocfprotection "${names[@]/#/$root/usr/bin/}" >"$work/hardening.log" 2>&1 ||
    expect_eq "hardening-check" "$(grep -v ': yes' "$work/hardening.log" | tr '\n' ' ')" passed
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "deb: $(basename "$deb") unpacked, checked and run"
