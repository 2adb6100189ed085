#!/bin/sh
# Builds assets/zu.hlp (code page 866, CR LF line ends) from its UTF-8 source assets/zu.hlp.txt.
# Run from anywhere; the shell tests check that the committed file matches its source.
set -eu
here=$(dirname "$0")/..
iconv -f UTF-8 -t CP866 "$here/assets/zu.hlp.txt" | LC_ALL=C sed 's/$/\r/' > "$here/assets/zu.hlp.tmp"
mv "$here/assets/zu.hlp.tmp" "$here/assets/zu.hlp"
