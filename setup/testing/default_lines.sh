# The scripts that run setup source this file. default_lines prints the
# value lines of a file saved with every default accepted, with LF line
# ends.
default_lines() {
  cat <<'EOF'
300 ; Line Speed (Baud Rate) to be used?
N ; Block Mode? (Y=Block N=Character)
Y ; Half-Duplex? (Y=Half-Duplex N=Full-Duplex)
2 ; Parity? (1=Odd 2=Even 3=Mark 4=Space)
1 ; Stop Bits? (1 or 2)
Y ; Automatic New Line? (Y=Yes N=No)
N ; Automatic Line Feed? (Y=Yes N=No)
Y ; Carriage Return? (Y=CR N=CR-LF)
Y ; Null Suppress? (Y=Yes N=No)
2 ; Character Sent at End of Message? (1=ETX 2=CR 3=EOT 4=XOFF)
Y ; Scrolling? (Y=Yes N=No)
0 ; Prompt Character from Host? (0=none)
N ; START/STOP (XON/XOFF) enabled? (Y=Yes N=No)
N ; Would you like to change any of the above entries?
N ; Do you wish to modify any key definitions? (Y=Yes N=No)
NUL ; To save specification values enter filename
EOF
}
