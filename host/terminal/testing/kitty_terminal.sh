#!/usr/bin/env bash
# Plays a terminal that speaks the kitty keyboard protocol, as far as the
# query goes. Run by `tmux pipe-pane -IO`, it reads what the program sends
# to the pane and answers each query, CSI ? u, with CSI ? 1 u, as if it
# were typed. It logs a line to LOG for each query, each push of flags
# (CSI > 25 u) and each pop (CSI < u).
#
#   kitty_terminal.sh LOG
export LC_ALL=C
log=$1
last=""
while IFS= read -r -d '' -n 1 c; do
  last="$last$c"
  ((${#last} > 6)) && last=${last:1}
  case $last in
    *$'\e[?u')
      printf '\e[?1u'
      echo query >>"$log"
      ;;
    *$'\e[>25u') echo push >>"$log" ;;
    *$'\e[<u') echo pop >>"$log" ;;
  esac
done
