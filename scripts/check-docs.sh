#!/usr/bin/env bash
# Checks that the documents name only files, targets and tests that exist.
#
# Usage: scripts/check-docs.sh [BUILD_DIR]
#
# The script needs bash and grep, and ctest when BUILD_DIR is given. It
# checks:
#   - every file or folder of the source tree that a document names in
#     backticks or links to. A path in backticks counts when it starts with
#     one of the tree's top-level folders, and it may use * and {a,b}
#     patterns;
#   - every build target that a document passes to `--target`;
#   - when BUILD_DIR is given, every test pattern that a document passes to
#     `ctest -R`. Each pattern must select at least one test of that build.
# Paths under the build folders (build/, build-release/, ...) are outputs of
# the build and are not checked. The script prints each name that is
# missing and fails if there is any.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-}

docs=(README.md CONTRIBUTING.md docs/*.md customizer/pztune.1.in
      setup/setup.1.in pckeys/pckeys.1.in)
top='(pc|host|customizer|panel|setup|keyspec|console|pckeys|reliability|release|cmake|scripts|docs|\.ci)'
missing=0

report() {  # report DOC WHAT
  echo "check-docs: $1 names $2, which does not exist" >&2
  missing=1
}

# Succeeds when the pattern matches a file or folder of the tree.
exists() {
  local pattern=$1 matches
  # Expand the braces and globs of the pattern from the document.
  matches=$(bash -O nullglob -c "printf '%s\n' $pattern" 2>/dev/null) ||
    return 1
  [ -n "$matches" ] || return 1
  while IFS= read -r path; do
    [ -e "$path" ] || return 1
  done <<<"$matches"
}

for doc in "${docs[@]}"; do
  # Check the words of every text in backticks.
  words=$(grep -oE '`[^`]+`' "$doc" | tr -d '`' | tr ' ' '\n' || true)
  while IFS= read -r word; do
    word=${word%%[:,;.)]}
    word=${word%%:[0-9]*}
    if [[ $word =~ ^(\./)?$top/ ]] && [[ $word != *'<'* ]]; then
      exists "$word" || report "$doc" "$word"
    fi
  done <<<"$words"

  # Check the targets of the links, which are relative to the document's
  # folder.
  links=$(grep -oE '\]\([^)#]+' "$doc" | sed 's/^](//' || true)
  while IFS= read -r link; do
    case $link in '' | http:* | https:* | mailto:*) continue ;; esac
    [ -e "$(dirname "$doc")/$link" ] || report "$doc" "the link $link"
  done <<<"$links"

  # Check the build targets.
  for target in $(grep -oE -- '--target [A-Za-z0-9_]+' "$doc" |
                  awk '{print $2}' | sort -u); do
    case $target in all | install | clean | package | package_source) continue ;; esac
    grep -rqsE "add_custom_target\(\s*$target\b|add_(executable|library)\(\s*$target\b" \
      --include=CMakeLists.txt --include='*.cmake' . ||
      report "$doc" "the build target $target"
  done

  # Check the test patterns against the build's list of tests.
  if [ -n "$build_dir" ]; then
    while IFS= read -r pattern; do
      [ -n "$pattern" ] || continue
      pattern=${pattern#\'}
      pattern=${pattern%\'}
      count=$(ctest --test-dir "$build_dir" -N -R "$pattern" |
              sed -n 's/^Total Tests: //p')
      [ "${count:-0}" -gt 0 ] || report "$doc" "the tests '$pattern'"
    done < <(grep -oE "ctest[^\`]* -R ('[^']+'|[^ \`]+)" "$doc" |
             sed -E 's/.* -R //' | sort -u)
  fi
done

if [ "$missing" -ne 0 ]; then
  exit 1
fi
echo "check-docs: every path, target and test that the documents name exists"
