#!/bin/sh
# Fails when a source file includes a header of a layer above its own, or of another folder
# on its own level. Layers bottom up, as CMakeLists.txt links them:
#   tui < store < config < program < {fep, ems} < browse < edit < exchange < app
# usage: check-layers.sh SOURCE-DIR
cd "${1:-.}" || exit 2
rank() {
  case $1 in
    tui) echo 0 ;; store) echo 1 ;; config) echo 2 ;; program) echo 3 ;;
    fep|ems) echo 4 ;; browse) echo 5 ;; edit) echo 6 ;; exchange) echo 7 ;; app) echo 8 ;;
    *) echo -1 ;;
  esac
}
bad=0
for f in src/*/*.h src/*/*.cpp; do
  [ -e "$f" ] || continue
  from=$(echo "$f" | cut -d/ -f2)
  rf=$(rank "$from")
  for to in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$f" | sort -u); do
    [ "$to" = "$from" ] && continue
    rt=$(rank "$to")
    if [ "$rt" -lt 0 ] || [ "$rt" -ge "$rf" ]; then
      echo "$f includes $to/: layer $from may include only the layers below it"
      bad=1
    fi
  done
done
[ $bad = 0 ] && echo "layers: every include goes down"
exit $bad
