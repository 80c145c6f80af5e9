#!/usr/bin/env bash
# Checks that the tools and libraries the build and the tests need are on
# this machine, and installs the missing ones from Debian's packages.
set -euo pipefail

missing=()
need() {  # need <package> <test command...>
  local pkg=$1
  shift
  "$@" >/dev/null 2>&1 || missing+=("$pkg")
}
has_header() { [ -e "/usr/include/$1" ]; }

need cmake command -v cmake
need g++ command -v g++
need make command -v make
need libgtest-dev has_header gtest/gtest.h
need libgmock-dev has_header gmock/gmock.h
need libbenchmark-dev has_header benchmark/benchmark.h
need libncurses-dev has_header ncurses.h
need tmux command -v tmux
# The key map test in xterm under Xvfb, typed by xdotool; xterm's font.
need xvfb command -v Xvfb
need xterm command -v xterm
need xdotool command -v xdotool
need xfonts-base test -e /etc/X11/fonts/misc/xfonts-base.alias
need clang command -v clang++

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "deps: installing ${missing[*]}" >&2
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then sudo=sudo; else
    echo "deps: missing ${missing[*]}; install them as root" >&2
    exit 1
  fi
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
