#!/bin/sh
# Builds the Debian package from this build tree, as `make deb` does from the release build,
# and reads it back: its name and version, its run-time dependencies against the libraries
# the binary loads, and its files.
# usage: package.sh BUILD-DIR VERSION
set -u
build=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "$*"; fail=1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
set -- "$tmp"/out/bansan_*.deb
[ -f "$1" ] || { echo "no bansan_*.deb made:"; ls "$tmp/out"; exit 1; }
deb=$1

[ "$(dpkg-deb -f "$deb" Package)" = bansan ] || bad "Package: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || bad "Version: $(dpkg-deb -f "$deb" Version), not $version"

# Every library the packaged binary names (NEEDED) comes from a package it depends on; the
# libraries those load in turn are their packages' own dependencies.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | sort -u)
dpkg-deb -x "$deb" "$tmp/root"
binary=$tmp/root/usr/bin/bansan
[ -x "$binary" ] || { echo "no usr/bin/bansan in the package"; exit 1; }
needed="libsqlite3-0 libncursesw6 libical3 libkakasi2"
direct=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in $(ldd "$binary" | awk -v direct="$direct" '
    BEGIN { n = split(direct, d, "\n"); for (i = 1; i <= n; ++i) named[d[i]] = 1 }
    $2 == "=>" && $3 ~ /^\// && ($1 in named) { print $3 }'); do
  owner=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")" 2>/dev/null) || continue
  needed="$needed ${owner%%:*}"
done
for pkg in $needed; do
  printf '%s\n' "$depends" | grep -qx "$pkg" || bad "Depends lacks $pkg: $(dpkg-deb -f "$deb" Depends)"
done

# The kanji dictionary of the find is read at run time: the find works on letters without it.
[ "$(dpkg-deb -f "$deb" Recommends)" = kakasi-dic ] || bad "Recommends: $(dpkg-deb -f "$deb" Recommends), not kakasi-dic"

[ "$("$binary" --version)" = "bansan $version" ] || bad "packaged bansan --version: $("$binary" --version)"

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }')
for f in ./usr/bin/bansan ./usr/share/man/man1/bansan.1.gz ./usr/share/man/ja/man1/bansan.1.gz \
         ./usr/share/bansan/new-ledger ./usr/share/bansan/MIZORAN.CFG; do
  printf '%s\n' "$contents" | grep -qx "$f" || bad "the package lacks $f"
done
[ $fail = 0 ] && echo "package: $(basename "$deb"), depends on $(printf '%s ' $depends)"
exit $fail
