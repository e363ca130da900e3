#!/bin/sh
# Fills the demo folder on first use: the sample master lists and configuration are copied,
# the sample dishes are brought in by the program's own CSV import.
# usage: make-demo.sh SEED-BINARY FOLDER
set -e
seed=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
samples=$(cd "$(dirname "$0")/../samples" && pwd)
mkdir -p "$2"
cd "$2"
for f in MIZORAN.JAN MIZORAN.BOO MIZORAN.ZAI MIZORAN.CFG; do
  [ -e "$f" ] || cp "$samples/$f" "$f"
done
# Into a temporary name first, so a failed import leaves no half-made demo behind.
if [ ! -e MIZORAN.MIZ ]; then
  rm -f MIZORAN.MIZ.new
  "$seed" MIZORAN.MIZ.new --import "$samples/MIZORAN.CSV"
  mv MIZORAN.MIZ.new MIZORAN.MIZ
fi
