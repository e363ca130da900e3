#!/bin/sh
# Installs this build into a scratch DESTDIR under the prefix /usr, as a package does, and runs
# what was installed there.
# usage: install.sh BUILD-DIR SOURCE-DIR VERSION
set -u
build=$1 src=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "$*"; fail=1; }

# A folder that was there before the install, with a file of someone else's, stays after the
# uninstall.
mkdir -p "$tmp/dest/usr/bin"
: >"$tmp/dest/usr/bin/other"
BANSAN_INSTALL_RECORD=$tmp/record DESTDIR=$tmp/dest cmake --install "$build" --prefix /usr \
  >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
usr=$tmp/dest/usr
bansan=$usr/bin/bansan
[ -x "$bansan" ] || { echo "no executable usr/bin/bansan"; exit 1; }

# The manual pages, compressed, as the build made them.
for page in man/bansan.1 man/ja/bansan.1; do
  case $page in man/ja/*) dir=ja/man1 ;; *) dir=man1 ;; esac
  gzip -dc "$usr/share/man/$dir/bansan.1.gz" 2>/dev/null | cmp -s - "$build/$page" ||
    bad "usr/share/man/$dir/bansan.1.gz is not the built $page"
done
grep -q "@PROJECT_VERSION@" "$build/man/bansan.1" "$build/man/ja/bansan.1" &&
  bad "a manual page still holds @PROJECT_VERSION@"
grep -q "\"bansan $version\"" "$build/man/bansan.1" || bad "the English page does not carry $version"

# Every sample file, byte for byte (new samples come along by themselves).
for f in "$src"/samples/*; do
  cmp -s "$f" "$usr/share/bansan/$(basename "$f")" || bad "usr/share/bansan lacks $(basename "$f") as in samples/"
done

[ "$("$bansan" --version)" = "bansan $version" ] || bad "bansan --version: $("$bansan" --version)"

# make uninstall takes out what the record names, and only that.
make -s -C "$src" uninstall RECORD="$tmp/record" >"$tmp/uninstall.log" 2>&1 ||
  { cat "$tmp/uninstall.log"; bad "make uninstall failed"; }
left=$(cd "$tmp/dest" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./usr ./usr/bin ./usr/bin/other " ] || bad "make uninstall left: $left"

[ $fail = 0 ] && echo "install: bansan $version, its manual pages and the samples into a DESTDIR and out again"
exit $fail
