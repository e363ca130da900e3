#!/bin/sh
# Runs the benchmarks against the programs of one build folder.
# usage: run.sh BUILD-DIR   (made by `make bench`: a Release build with -DBANSAN_BENCH=ON)
set -e
dir=${1:-build/bench}
exec "$dir/bench_bansan" "$dir"
