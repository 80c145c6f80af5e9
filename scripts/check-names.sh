#!/usr/bin/env bash
# Checks every name declared in the C++ sources against the naming rules of
# the .clang-tidy files (CONTRIBUTING.md, "Names"): clang-tidy's
# readability-identifier-naming over each source file, in parallel, with the
# compile commands of the dev build (build/compile_commands.json; the dev
# preset is configured first when there are none). Lists every finding
# once and fails when there is any. JOBS sets the parallelism (default: one
# job per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The folder as a regular expression (clang-tidy's and grep's).
root_re=$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$root")
jobs=${JOBS:-$(nproc)}

if [ ! -e build/compile_commands.json ]; then
  cmake --preset dev >/dev/null
fi

mapfile -t files < <(git ls-files '*.cc')

# Headers are checked through the sources that include them. A source the
# dev build does not compile (the fuzz targets) gets the compile command of
# its nearest neighbour.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p build --quiet \
    --header-filter="^$root_re/" >"$out" 2>/dev/null || status=$?

# A finding is "PATH:LINE:COLUMN: warning: ... [readability-identifier-naming]"
# with PATH in the tree; one in a header comes once for each source that
# includes it.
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
