#!/bin/sh
# Installs this build into a scratch DESTDIR under the prefix /usr, as a package does, and runs
# what was installed there: bansan --version, and the script mode on a ledger started from the
# installed samples by the installed new-ledger; and the demo folder `make run` fills.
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

# Every sample file, byte for byte (new samples come along by themselves), and nothing else.
for f in "$src"/samples/*; do
  cmp -s "$f" "$usr/share/bansan/$(basename "$f")" || bad "usr/share/bansan lacks $(basename "$f") as in samples/"
done
shipped=$(cd "$usr/share/bansan" && ls -A | sort | tr '\n' ' ')
wanted=$(cd "$src/samples" && { ls; echo new-ledger; } | sort | tr '\n' ' ')
[ "$shipped" = "$wanted" ] || bad "usr/share/bansan holds $shipped, not $wanted"

[ "$("$bansan" --version)" = "bansan $version" ] || bad "bansan --version: $("$bansan" --version)"

# A first ledger from the samples, then the installed binary on it in the script mode.
"$usr/share/bansan/new-ledger" "$tmp/recipes" >"$tmp/new-ledger.log" 2>&1 ||
  { cat "$tmp/new-ledger.log"; exit 1; }
dishes=$(grep -c '[^[:space:]]' "$src"/samples/MIZORAN.CSV)
printf '<SNAP>\n' >"$tmp/keys"
(cd "$tmp/recipes" && "$bansan" --script "$tmp/keys" --clock "2026-12-20 19:00:00") >"$tmp/screen" ||
  bad "bansan --script on the new ledger failed"
status=$(sed -n 17p "$tmp/screen")
expected=$(printf '[%4d/%4d]' "$dishes" "$dishes")
case $status in
  *"DataFile:MIZORAN.MIZ $expected"*) ;;
  *) bad "the new ledger's status line is not $expected dishes: $status" ;;
esac
[ -f "$tmp/recipes/MIZORAN.MIZ" ] || bad "the new ledger has no MIZORAN.MIZ"
for f in "$src"/samples/MIZORAN.*; do
  case $f in *.[cC][sS][vV]) continue ;; esac
  cmp -s "$f" "$tmp/recipes/$(basename "$f")" || bad "the new ledger lacks $(basename "$f") as in samples/"
done
[ -e "$tmp/recipes/MIZORAN.CSV" ] && bad "new-ledger left its copy of the sample CSV behind"
"$usr/share/bansan/new-ledger" "$tmp/recipes" >/dev/null 2>&1 && bad "new-ledger went on over a folder that exists"

# The demo folder of `make run`, filled the same way by the built binary; its sample lists stay
# as they were.
sh "$src/tools/make-demo.sh" "$build/bansan" "$tmp/demo" >"$tmp/demo.log" 2>&1 ||
  { cat "$tmp/demo.log"; bad "make-demo.sh could not fill the demo folder"; }
[ -f "$tmp/demo/MIZORAN.MIZ" ] || bad "the demo folder has no MIZORAN.MIZ"
for f in MIZORAN.JAN MIZORAN.BOO MIZORAN.ZAI; do
  cmp -s "$src/samples/$f" "$tmp/demo/$f" || bad "the demo folder's $f is not the sample's"
done

# make uninstall takes out what the record names, and only that.
make -s -C "$src" uninstall RECORD="$tmp/record" >"$tmp/uninstall.log" 2>&1 ||
  { cat "$tmp/uninstall.log"; bad "make uninstall failed"; }
left=$(cd "$tmp/dest" && find . | sort | tr '\n' ' ')
[ "$left" = ". ./usr ./usr/bin ./usr/bin/other " ] || bad "make uninstall left: $left"

[ $fail = 0 ] && echo "install: bansan $version into a DESTDIR and out again; a new ledger of $dishes sample dishes opens"
exit $fail
