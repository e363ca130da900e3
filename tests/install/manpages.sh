#!/bin/sh
# The manual pages render without a warning, and every key token that the script mode
# accepts is named in both (the tokens are read from the parser's source, so a new token
# fails here until the pages describe it).
# usage: manpages.sh SOURCE-DIR ENGLISH-PAGE JAPANESE-PAGE
set -u
src=$1 en=$2 ja=$3
parser=$src/src/tui/script.cpp
fail=0

# Named keys ({"RET", ...}) and the tokens the parser tests by name (head == "GRPH").
tokens=$( { grep -o '{"[A-Z0-9-]*",' "$parser" | tr -d '{",'
            grep -o 'head == "[A-Z0-9-]*"' "$parser" | sed 's/.*"\(.*\)"/\1/'; } | sort -u)
count=$(printf '%s\n' "$tokens" | grep -c .)
if [ "$count" -lt 25 ]; then
  echo "only $count tokens found in $parser: has its token table changed shape?"
  exit 1
fi

# The English page reads in any locale; the Japanese one in a UTF-8 locale.
for case in "C.UTF-8 $en" "C $en" "C.UTF-8 $ja"; do
  set -- $case
  warnings=$(LC_ALL=$1 MANWIDTH=80 man --warnings -l "$2" 2>&1 >/dev/null)
  text=$(LC_ALL=$1 MANWIDTH=80 man -l "$2" 2>/dev/null)
  if [ -n "$warnings" ]; then
    echo "$2 ($1) renders with warnings:"; echo "$warnings"; fail=1
  fi
  if [ "$(printf '%s\n' "$text" | wc -l)" -lt 100 ]; then
    echo "$2 ($1) renders to almost nothing"; fail=1
  fi
  for t in $tokens; do
    printf '%s\n' "$text" | grep -q -e "<$t>" -e "<$t " || { echo "$2 ($1) does not name <$t>"; fail=1; }
  done
  printf '%s\n' "$text" | grep -q '"text"' || { echo "$2 ($1) does not name \"text\""; fail=1; }
done
[ $fail = 0 ] && echo "manual pages: $count script tokens named in both, no warnings"
exit $fail
