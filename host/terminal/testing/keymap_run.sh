# Runs the key map in tmux, for tmux_test.sh. Source it after tmux_lib.sh,
# with PCKEYS and KEYMAP set.

# keymap_run TERM ALTERNATE [KEY=WORD10:WORD00:NAME ...]: sends every key
# of the key map that tmux can send, with TERM set inside, and checks that
# each is shown with both words. A key that gives neither word shows no
# line, which the numbers of the lines after it prove. ALTERNATE is 1 if
# TERM's description has the alternate screen. A KEY=... argument gives
# what tmux's key KEY gives under TERM instead of the map's row (as one
# key, also for a row of two). It is needed where TERM's description names
# the bytes that tmux sends for KEY as another key.
keymap_run() {
  need_tmux
  local -A instead=()
  local arg
  for arg in "${@:3}"; do instead[${arg%%=*}]=${arg#*=}; done
  start 80 25 "$(wrapped "TERM=$1 $PCKEYS")"
  wait_for "AH=00h Name" || return
  expect_eq "alternate screen while running" "$(flag alternate_on)" "$2"
  expect_eq "application keypad while running" "$(flag keypad_flag)" 1
  local n=0 batch=0
  local -a want=()
  check_batch() {
    local line
    for line in "${want[@]}"; do wait_for "$line" 5 || return 1; done
    want=()
    batch=0
  }
  while IFS=$'\t' read -r how keys _ _ _ extended standard _ name; do
    case $how in '' | \#*) continue ;; esac
    [ "$keys" == - ] && continue
    if [ -n "${instead[$keys]:-}" ]; then
      IFS=: read -r extended standard name <<<"${instead[$keys]}"
      # What TERM's description names is a single key.
      [ "$how" == two ] && how=key
    fi
    case $how in
      # Sent as hexadecimal bytes, since tmux would take a lone ; as a
      # separator.
      lit) T send-keys -t 0 -H "$(printf '%02x' "'$keys")" ;;
      key) T send-keys -t 0 -- "$keys" ;;
      two)
        # The row's keys are an Esc, then the row's key.
        T send-keys -t 0 -- "$keys"
        n=$((n + 1))
        want+=("$(key_line "$n" 011B 011B Esc)")
        batch=$((batch + 1))
        ;;
      esc)
        # This key is sent alone, since an Esc followed at once by another
        # key is Alt with that key.
        check_batch || return
        T send-keys -t 0 -- "$keys"
        ;;
    esac
    if [ "$extended" != none ]; then
      n=$((n + 1))
      want+=("$(key_line "$n" "$extended" "$standard" "$name")")
      batch=$((batch + 1))
    fi
    if [ "$how" == esc ] || ((batch >= 12)); then check_batch || return; fi
  done <"$KEYMAP"
  check_batch || return
  T send-keys -t 0 Escape
  wait_for "$(key_line $((n + 1)) 011B 011B Esc)" || return
  T send-keys -t 0 Escape
  expect_restored 0
}
