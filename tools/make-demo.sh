#!/bin/sh
# Fills the demo folder on first use: sample master lists and sample dishes.
# usage: make-demo.sh SEED-BINARY FOLDER
set -e
seed=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
samples=$(cd "$(dirname "$0")/../samples" && pwd)
mkdir -p "$2"
cd "$2"
[ -e MIZORAN.JAN ] || "$seed" --master 20 MIZORAN.JAN < "$samples/genres.txt"
[ -e MIZORAN.BOO ] || "$seed" --master 30 MIZORAN.BOO < "$samples/books.txt"
[ -e MIZORAN.ZAI ] || "$seed" --master 20 MIZORAN.ZAI < "$samples/ingredients.txt"
[ -e MIZORAN.MIZ ] || "$seed" MIZORAN.MIZ < "$samples/dishes.tsv"
[ -e MIZORAN.CFG ] || cp "$samples/MIZORAN.CFG" MIZORAN.CFG
