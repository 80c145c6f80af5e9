#!/usr/bin/env bash
# Checks every name declared in the C++ sources against the naming rules in
# the .clang-tidy files (see "Names" in CONTRIBUTING.md).
#
# Usage: [JOBS=N] scripts/check-names.sh
#
# The script runs clang-tidy's readability-identifier-naming check over
# each source file, in parallel, with the compile commands of the dev build
# (build/compile_commands.json). When that file does not exist, the script
# configures the dev preset first. It lists every finding once and fails
# when there is any. JOBS sets the number of parallel jobs (by default, one
# per processor). The script needs git, cmake and clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The root folder as a regular expression for clang-tidy and grep.
root_re=$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$root")
jobs=${JOBS:-$(nproc)}

if [ ! -e build/compile_commands.json ]; then
  cmake --preset dev >/dev/null
fi

mapfile -t files < <(git ls-files '*.cc')

# Headers are checked through the sources that include them. A source that
# the dev build does not compile, such as a fuzz target, gets the compile
# command of its nearest neighbour.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p build --quiet \
    --header-filter="^$root_re/" >"$out" 2>/dev/null || status=$?

# A finding has the form
# "PATH:LINE:COLUMN: warning: ... [readability-identifier-naming]" with PATH
# in the tree. A finding in a header is reported once for each source that
# includes the header.
finding="^$root_re/[^:]+:[0-9]+:[0-9]+: warning: "
finding+=".*\[readability-identifier-naming\]$"
findings=()
while IFS= read -r line; do
  line=${line#"$root/"}
  case $line in build*) continue ;; esac
  findings+=("$line")
done < <(grep -E "$finding" "$out" | sort -u)

if [ ${#findings[@]} -ne 0 ]; then
  echo "check-names: names against the rules (CONTRIBUTING.md, \"Names\"):" >&2
  printf '  %s\n' "${findings[@]}" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "check-names: clang-tidy failed (status $status):" >&2
  grep -E ": (error|fatal error):" "$out" >&2 || cat "$out" >&2
  exit 1
fi
echo "check-names: ${#files[@]} sources and their headers follow the rules"
