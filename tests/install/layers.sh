#!/bin/sh
# The layer check refuses each way round it: in a copy of the sources, one throw-away file (or
# one changed link line) at a time, and the check must fail naming it; the copy as it is passes.
# The cases run side by side, each in a copy of its own.
# usage: layers.sh SOURCE-DIR BUILD-DIR
set -u
src=$(cd "$1" && pwd) || exit 2
build=$(cd "$2" && pwd) || exit 2
check=$src/tools/check-layers.sh
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
trap 'exit 2' INT TERM HUP

# A copy of the sources with the compile lines pointed at it: case N in $work/N.
copy() {
  mkdir -p "$work/$1/tree" "$work/$1/build"
  cp -R "$src/src" "$work/$1/tree/src"
  cp -R "$src/tests" "$work/$1/tree/tests"
  sed "s|$src/|$work/$1/tree/|g" "$build/compile_commands.json" > "$work/$1/build/compile_commands.json"
  cp "$build/layers.txt" "$work/$1/build/layers.txt"
}
run() {
  sh "$check" "$work/$1/tree" "$work/$1/build" > "$work/$1/out" 2>&1
  echo $? > "$work/$1/status"
}

# FILE|LINES (\n between)|what the check must say. "-" as FILE: the unchanged copy, which
# must pass; "layers.txt": LINES is a sed command for the link lines.
cat > "$work/cases" <<'EOF'
-||layers: every include goes down
src/browse/bypass.cpp|#include "../app/run.h"|src/browse/bypass.cpp:1: ".." in an include
src/browse/bypass.cpp|#include "../tui/text.h"|src/browse/bypass.cpp:1: ".." in an include
src/browse/bypass.cpp|#include <app/run.h>|src/browse/bypass.cpp reaches src/app/run.h
src/ems/bypass.cpp|#include "fep/fep.h"|src/ems/bypass.cpp reaches src/fep/fep.h
src/browse/bypass.h|#pragma once\n#include "browse/list_view.h"\n#include "edit/entry_form.h"|src/browse/bypass.h reaches src/edit/entry_form.h
src/tui/detail/x.h|#pragma once\n#include "app/run.h"|src/tui/detail/x.h reaches src/app/run.h
src/browse/bypass.cpp|#include "config/config.h"|layer browse includes config but does not link it
layers.txt|s/^browse:/browse: fep/|layer browse links fep but includes nothing of it
tests/store/bypass_test.cpp|#include "tui/screen.h"|tests/store/bypass_test.cpp reaches src/tui/screen.h: the tests of layer store
tests/tui/bypass_test.cpp|#include "support/dish_fixture.h"|tests/tui/bypass_test.cpp reaches src/store/dish.h
tests/text/bypass_test.cpp|#include "e2e/e2e.h"|tests/text/bypass_test.cpp includes tests/e2e/e2e.h, which is neither
EOF

n=0
while IFS='|' read -r file lines want; do
  n=$((n + 1))
  copy $n
  case $file in
    -) ;;
    layers.txt) sed -i "$lines" "$work/$n/build/layers.txt" ;;
    *)
      mkdir -p "$(dirname "$work/$n/tree/$file")"
      printf "$lines\n" > "$work/$n/tree/$file"
      ;;
  esac
  run $n &
done < "$work/cases"
wait

fail=0
n=0
while IFS='|' read -r file lines want; do
  n=$((n + 1))
  status=$(cat "$work/$n/status")
  if [ "$file" = - ]; then
    [ "$status" = 0 ] && continue
    echo "the unchanged copy fails the check:"
  elif [ "$status" = 0 ]; then
    echo "not refused: $file with: $lines"
  elif [ "$status" != 1 ] || ! grep -qF -- "$want" "$work/$n/out"; then
    echo "$file with: $lines: refused (status $status), but without \"$want\":"
  else
    continue
  fi
  cat "$work/$n/out"
  fail=1
done < "$work/cases"

[ $fail = 0 ] && echo "layers: each way round the check is refused"
exit $fail
