#!/usr/bin/env bash
# Builds the .deb and its package of debug symbols as a distribution would,
# so that the same commit always produces the same packages.
#
# Usage: [JOBS=N] scripts/build-deb.sh [CMAKE_ARGS...]
#
# The arguments are passed to the configure step, for example
# -DDOSUTILS_PROGRAM_PREFIX=dos-. The script needs what the build needs. The
# package of debug symbols also needs file, and the library dependencies
# are computed with dpkg-shlibdeps when it is installed; scripts/deps.sh
# --tests installs both.
#
# The script configures a new build-package/ with the package preset, which
# builds optimized code with debug information, uses the shared C++ runtime
# and installs in /usr. It builds under umask 022. Unless SOURCE_DATE_EPOCH
# is set, it sets it to the time of the last commit. The flags in CXXFLAGS
# and LDFLAGS take precedence over the project's hardening defaults; a
# distribution passes the flags of dpkg-buildflags there. The packages are
# written to build-package/, and the script prints their names.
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
