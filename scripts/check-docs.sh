#!/usr/bin/env bash
# Checks that the documents name only what exists:
#   - every file or folder of the source tree that a document names in
#     backticks (a path that starts with one of the tree's top folders,
#     with * and {a,b} patterns allowed) or links to;
#   - every build target given to `--target`;
#   - with a build folder as the argument, every test pattern given to
#     `ctest -R`, which must select at least one of that build's tests.
# Paths under the build folders (build/, build-release/, ...) are outputs
# and are not checked. Prints each name that is missing and fails if any is.
#   scripts/check-docs.sh [BUILD_DIR]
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

# True when the pattern matches a file or folder of the tree.
exists() {
  local pattern=$1 matches
  # Brace and glob expansion of a pattern that the document wrote.
  matches=$(bash -O nullglob -c "printf '%s\n' $pattern" 2>/dev/null) ||
    return 1
  [ -n "$matches" ] || return 1
  while IFS= read -r path; do
    [ -e "$path" ] || return 1
  done <<<"$matches"
}

for doc in "${docs[@]}"; do
  # The words of every backticked text.
  words=$(grep -oE '`[^`]+`' "$doc" | tr -d '`' | tr ' ' '\n' || true)
  while IFS= read -r word; do
    word=${word%%[:,;.)]}
    word=${word%%:[0-9]*}
    if [[ $word =~ ^(\./)?$top/ ]] && [[ $word != *'<'* ]]; then
      exists "$word" || report "$doc" "$word"
    fi
  done <<<"$words"

  # The targets of the links, relative to the document's folder.
  links=$(grep -oE '\]\([^)#]+' "$doc" | sed 's/^](//' || true)
  while IFS= read -r link; do
    case $link in '' | http:* | https:* | mailto:*) continue ;; esac
    [ -e "$(dirname "$doc")/$link" ] || report "$doc" "the link $link"
  done <<<"$links"

  # Build targets.
  for target in $(grep -oE -- '--target [A-Za-z0-9_]+' "$doc" |
                  awk '{print $2}' | sort -u); do
    case $target in all | install | clean | package | package_source) continue ;; esac
    grep -rqsE "add_custom_target\(\s*$target\b|add_(executable|library)\(\s*$target\b" \
      --include=CMakeLists.txt --include='*.cmake' . ||
      report "$doc" "the build target $target"
  done

  # Test patterns, against a build's list of tests.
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
