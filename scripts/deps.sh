#!/usr/bin/env bash
# Checks that this machine has the tools and libraries needed to build and
# run the programs. The script lists the missing ones with the purpose of
# each, then installs them from Debian's packages with apt-get.
#
# Usage:
#   scripts/deps.sh           Checks only what building and running need.
#   scripts/deps.sh --tests   Also checks what the tests need.
#
# The script needs a Debian-based system with dpkg-query and apt-get. To
# install packages it must run as root or be able to use sudo.
set -euo pipefail

tests=0
case ${1-} in
  "") ;;
  --tests) tests=1 ;;
  *)
    echo "usage: scripts/deps.sh [--tests]" >&2
    exit 2
    ;;
esac

missing=()
purposes=()
# need PACKAGE PURPOSE TEST... records PACKAGE as missing when the command
# TEST fails.
need() {
  local pkg=$1 purpose=$2
  shift 2
  if ! "$@" >/dev/null 2>&1; then
    missing+=("$pkg")
    purposes+=("$purpose")
  fi
}
has_header() { [ -e "/usr/include/$1" ]; }
has_package() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# These packages are needed to build and run the programs.
need cmake "CMake 3.20 or later, the build" command -v cmake
need g++ "the C++20 compiler" command -v g++
need make "make, which CMake drives" command -v make
need libncurses-dev "ncursesw, the terminal front end" has_header ncurses.h
if [ "$tests" -eq 1 ]; then
  need libgtest-dev "GoogleTest, the unit tests" has_header gtest/gtest.h
  need libbenchmark-dev "Google Benchmark, the renderer benchmark" has_header benchmark/benchmark.h
  need tmux "tmux, the programs run in a real terminal" command -v tmux
  # The key map test runs in xterm under Xvfb, and xdotool types its keys.
  # xterm also needs its font.
  need xvfb "Xvfb, the X server of the xterm key map test" command -v Xvfb
  need xterm "xterm, the X terminal of that test" command -v xterm
  need xdotool "xdotool, which types its X key events" command -v xdotool
  need xfonts-base "xterm's font" test -e /etc/X11/fonts/misc/xfonts-base.alias
  # The key map test also runs in urxvt and st, and GNU screen runs inside
  # tmux.
  need rxvt-unicode "urxvt, another X terminal of the key map test" command -v urxvt
  need stterm "st, another X terminal of the key map test" command -v st
  need screen "GNU screen, run in tmux by the terminal tests" command -v screen
  need clang "clang, the sanitizer and fuzzing builds" command -v clang++
  need libclang-rt-dev "clang's sanitizer and libFuzzer runtimes" has_package libclang-rt-dev
  need clang-format "clang-format, the format check" command -v clang-format
  need clang-tidy "clang-tidy, the naming check" command -v clang-tidy
  need groff-base "groff, the man page check" command -v groff
  need dpkg-dev "dpkg-shlibdeps, the .deb's library dependencies" command -v dpkg-shlibdeps
  need lintian "lintian, the .deb's check" command -v lintian
  need devscripts "hardening-check, the check of the .deb's binaries" command -v hardening-check
  need binutils "readelf, the check that the .deb's binaries are stripped" command -v readelf
  need file "file, which CPack's .deb with debug symbols needs" command -v file
  need bash-completion "bash-completion, the completions in a real bash" \
    test -r /usr/share/bash-completion/bash_completion
  need git "git, the version of a snapshot and the source package" command -v git
fi

if [ ${#missing[@]} -eq 0 ]; then
  if [ "$tests" -eq 1 ]; then
    echo "deps: everything the build and the tests need is installed" >&2
  else
    echo "deps: everything the build needs is installed (--tests adds the tests' needs)" >&2
  fi
  exit 0
fi
echo "deps: these Debian packages are missing and will be installed:" >&2
for i in "${!missing[@]}"; do
  printf '  %-18s %s\n' "${missing[i]}" "${purposes[i]}" >&2
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then sudo=sudo; else
    echo "deps: not root and no sudo; install them as root" >&2
    exit 1
  fi
fi
echo "deps: apt-get update" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
