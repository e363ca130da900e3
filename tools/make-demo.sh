#!/bin/sh
# Fills the demo folder on first use: the sample master lists and configuration are copied,
# the sample dishes are read in through the program's own CSV import (F4, its second entry,
# the offered name MIZORAN.CSV), run by bansan in its script mode.
# usage: make-demo.sh BANSAN-BINARY FOLDER
set -eu
bansan=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
samples=$(cd "$(dirname "$0")/../samples" && pwd)
mkdir -p "$2"
cd "$2"
for f in MIZORAN.JAN MIZORAN.BOO MIZORAN.ZAI MIZORAN.CFG; do
  [ -e "$f" ] || cp "$samples/$f" "$f"
done
[ -e MIZORAN.MIZ ] && exit 0

# In a folder of its own first, so a failed import leaves no half-made demo behind.
work=$(mktemp -d "${TMPDIR:-/tmp}/bansan-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Beside the sample lists, which hold every genre, book and ingredient of the sample dishes:
# the import then has no new entries to offer for them.
cp "$samples/MIZORAN.CSV" "$samples/MIZORAN.JAN" "$samples/MIZORAN.BOO" "$samples/MIZORAN.ZAI" "$work/"
printf '<F4> "B" <RET>\n' >"$work/keys"
(cd "$work" && "$bansan" --script keys >screen) || {
  echo "make-demo: bansan could not read the sample dishes:" >&2
  cat "$work/screen" >&2
  exit 1
}
# A refused file leaves its message on row 24 and no dish: the status line (row 16 of the
# final screen) ends with "[listed/stored]".
count=$(awk '/^=== end/ { n = NR } n && NR == n + 16 { print }' "$work/screen" |
        sed -n 's/.*\[ *\([0-9]*\)\/ *\([0-9]*\)\] *$/\2/p')
if [ -z "$count" ] || [ "$count" -eq 0 ]; then
  echo "make-demo: no dishes were read in; the screen was:" >&2
  cat "$work/screen" >&2
  exit 1
fi
mv "$work/MIZORAN.MIZ" MIZORAN.MIZ
