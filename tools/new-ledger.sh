#!/bin/sh
# Starts a ledger in a new folder from the samples installed beside this script (share/bansan):
# the sample configuration and master lists are copied, and the sample dishes are read in
# through the program's own CSV import (F4, its second entry, the offered name MIZORAN.CSV),
# run by the installed bansan in its script mode.
# usage: new-ledger FOLDER
set -eu
me=new-ledger
if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $me FOLDER   (FOLDER must not exist yet)" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
# The bansan installed with these samples (prefix/share/bansan -> prefix/bin), else the one on PATH.
bansan=$here/../../bin/bansan
[ -x "$bansan" ] || bansan=$(command -v bansan) || { echo "$me: bansan is not installed" >&2; exit 1; }
if [ -e "$1" ] || [ -L "$1" ]; then
  echo "$me: $1 already exists; name a new folder" >&2
  exit 1
fi

# The sample dishes in the old system's format; the other sample CSV files show other shapes.
csv=""
for f in "$here"/MIZORAN.CSV "$here"/*.csv "$here"/*.CSV; do
  [ -f "$f" ] && csv=$f && break
done
[ -n "$csv" ] || { echo "$me: no sample CSV file in $here" >&2; exit 1; }

mkdir -p "$1"
folder=$(cd "$1" && pwd)
work=$(mktemp -d)
# A failure leaves nothing half made: the new folder goes again.
trap 'rm -rf "$work"; [ "${made:-}" = yes ] || rm -rf "$folder"' EXIT
for f in "$here"/MIZORAN.*; do
  case $f in *.csv|*.CSV) ;; *) [ -f "$f" ] && cp "$f" "$folder/" ;; esac
done
cp "$csv" "$folder/MIZORAN.CSV"

printf '<F4> "B" <RET>\n' >"$work/keys"
(cd "$folder" && "$bansan" --script "$work/keys" >"$work/screen") || {
  echo "$me: bansan could not read the sample dishes:" >&2
  cat "$work/screen" >&2
  exit 1
}
rm -f "$folder/MIZORAN.CSV"
# The status line (row 16 of the final screen) ends with "[listed/stored]".
count=$(awk '/^=== end/ { n = NR } n && NR == n + 16 { print }' "$work/screen" |
        sed -n 's/.*\[ *\([0-9]*\)\/ *\([0-9]*\)\] *$/\2/p')
if [ -z "$count" ] || [ "$count" -eq 0 ]; then
  echo "$me: no dishes were read in; the screen was:" >&2
  cat "$work/screen" >&2
  exit 1
fi
made=yes
echo "$me: $count dishes in $folder; start it with: cd $folder && bansan"
