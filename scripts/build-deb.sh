#!/usr/bin/env bash
# Builds the .deb and its package of debug symbols as a distribution
# would, so that the same commit always gives the same packages: from a new
# build-package/ (the package preset: optimized with debug information, the
# shared C++ runtime, installed in /usr), under umask 022, with
# SOURCE_DATE_EPOCH the time of the last commit unless it is set. The
# flags in CXXFLAGS and LDFLAGS (dpkg-buildflags gives a distribution's)
# win over the project's hardening defaults. Arguments go to the configure
# step (for example -DDOSUTILS_PROGRAM_PREFIX=dos-). The packages land in
# build-package/, and their names are printed.
#   scripts/build-deb.sh [CMAKE_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH
  else
    unset SOURCE_DATE_EPOCH
    echo "build-deb: no commit, no SOURCE_DATE_EPOCH: the packages carry" \
      "the time of this build" >&2
  fi
fi
rm -rf build-package
cmake --preset package "$@" >/dev/null
cmake --build --preset package -j"${JOBS:-$(nproc)}" >/dev/null
(cd build-package && cpack -G DEB >/dev/null)
ls -1 build-package/*.deb build-package/*.ddeb 2>/dev/null
