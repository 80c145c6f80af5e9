# Lists the bytes in which one file differs from another. The shell tests
# source this file:
#
#   source "$(dirname "$0")/../host/testing/byte_changes.sh"
#   expect_eq "F2" "$(byte_changes PZ.ORIG PZ.EXE)" $'23478 1 2\n23485 2 1'
#
# byte_changes OLD NEW prints one line for each byte in which NEW differs
# from OLD, in the form of cmp -l without its padding: the offset, counted
# from 1, in decimal, then the old and the new byte in octal ("23478 1 2").
# It prints nothing when the files are the same. A comparison that cannot be
# made is never taken for "no change". When either file is missing or is not
# a readable regular file, or when the two files differ in length, it prints
# one line that begins with "byte_changes:" and says why, and it returns 1.
# No list of changes matches that line.

byte_changes() {
  local old=$1 new=$2 file
  for file in "$old" "$new"; do
    if [ ! -f "$file" ] || [ ! -r "$file" ]; then
      echo "byte_changes: $file: no readable file"
      return 1
    fi
  done
  local old_size new_size
  old_size=$(wc -c <"$old") new_size=$(wc -c <"$new")
  if [ "$old_size" -ne "$new_size" ]; then
    echo "byte_changes: $new has $new_size bytes, $old $old_size"
    return 1
  fi
  local listed status
  listed=$(cmp -l -- "$old" "$new" 2>&1)
  status=$?
  if [ "$status" -gt 1 ]; then
    echo "byte_changes: $listed"
    return 1
  fi
  if [ -n "$listed" ]; then
    awk '{ print $1, $2, $3 }' <<<"$listed"
  fi
  return 0
}
