#!/bin/sh
# Fails when a file under src/ reaches a header of a layer above its own or beside it, or when
# a layer's link line is not the list of the layers it includes. Layers bottom up, as
# CMakeLists.txt links them:
#   text < {tui, store} < config < session < {fep, ems} < browse < edit < exchange < app < main
# (main: the files beside the layer folders, src/main.cpp.) A file belongs to the layer of the
# first folder under src/, however deep it sits. The tests are held to the same rule: a file of
# tests/LAYER/ may reach the headers of its layer and those below it (its binary links no
# more), tests/e2e/ those of every layer; besides, a test reaches only tests/support/ and its
# own folder.
#
# The includes are the ones the compiler resolves: each file is run through the preprocessor
# with its own compile line from compile_commands.json (a header with the line of a source
# file of its layer), so a header reached by <...>, by a path relative to the file or through
# another header counts like any other. A project include that climbs with ".." is refused
# outright: it names a header by where the including file happens to lie.
#
# usage: check-layers.sh SOURCE-DIR BUILD-DIR
#   BUILD-DIR holds compile_commands.json and layers.txt, whose lines "LAYER: LAYER ..." name
#   the layers each layer target links.
set -u
if [ $# -ne 2 ]; then
  echo "usage: check-layers.sh SOURCE-DIR BUILD-DIR" >&2
  exit 2
fi
root=$(cd "$1" && pwd) || exit 2
build=$(cd "$2" && pwd) || exit 2
src=$root/src
for f in "$build/compile_commands.json" "$build/layers.txt"; do
  [ -f "$f" ] || { echo "layers: $f is missing (configure with CMake first)" >&2; exit 2; }
done
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
trap 'exit 2' INT TERM HUP

# "FILE<TAB>COMMAND" for each entry, the JSON escapes undone.
awk '
  function unescape(s) {
    gsub(/\\\\/, "\001", s); gsub(/\\"/, "\"", s); gsub("\001", "\\", s); return s
  }
  function value(line) {
    sub(/^[ \t]*"[a-z]+"[ \t]*:[ \t]*"/, "", line); sub(/"[ \t]*,?[ \t]*$/, "", line)
    return unescape(line)
  }
  /^[ \t]*"command"[ \t]*:/ { cmd = value($0) }
  /^[ \t]*"file"[ \t]*:/ { print value($0) "\t" cmd }
' "$build/compile_commands.json" > "$tmp/entries"

# Job N's files: N.file (the file), N.entry and N.cmd (the compile line it is run with: its
# own, else one of a source file of its folder, else any of its tree, src/ or tests/).
{
  find "$src" \( -name '*.cpp' -o -name '*.h' \) -type f | sort
  [ -d "$root/tests" ] && find "$root/tests" -mindepth 2 \( -name '*.cpp' -o -name '*.h' \) -type f | sort
} > "$tmp/files"
awk -F '\t' -v src="$src/" -v tests="$root/tests/" -v tmp="$tmp/" '
  function layer(rel) { return index(rel, "/") ? substr(rel, 1, index(rel, "/") - 1) : "main" }
  FNR == NR {
    if (!($1 in cmd)) { cmd[$1] = $2; order[++entries] = $1 }
    next
  }
  {
    tree = index($0, src) == 1 ? src : tests
    rel = substr($0, length(tree) + 1)
    prefix = layer(rel) == "main" ? tree "main.cpp" : tree layer(rel) "/"
    use = ""
    if ($0 in cmd) use = $0
    for (e = 1; use == "" && e <= entries; ++e) if (index(order[e], prefix) == 1) use = order[e]
    for (e = 1; use == "" && e <= entries; ++e) if (index(order[e], tree) == 1) use = order[e]
    if (use == "") { print "layers: no compile line for the files of " tree > "/dev/stderr"; exit 2 }
    print $0 > (tmp FNR ".file"); close(tmp FNR ".file")
    print use > (tmp FNR ".entry"); close(tmp FNR ".entry")
    print cmd[use] > (tmp FNR ".cmd"); close(tmp FNR ".cmd")
  }
' "$tmp/entries" "$tmp/files" || exit 2
n=$(wc -l < "$tmp/files")

# One job per file, writing N.out: "N n" first, then "D path" for each header it reaches,
# "I path" for each it includes itself, "U line" for each include line that climbs with "..",
# "F" when the preprocessor failed (its errors in N.err).
cat > "$tmp/job.sh" <<'EOF'
job=$1
t=$(pwd)/$job
file=$(cat "$t.file")
entry=$(cat "$t.entry")
eval "set -- $(cat "$t.cmd")"
cxx=$1
shift
skip=0
incdirs=""
for a do
  shift
  if [ $skip = 1 ]; then skip=0; continue; fi
  case $a in
    -o) skip=1; continue ;;
    -c) continue ;;
    -I?*) incdirs="$incdirs ${a#-I}" ;;
    -iquote?*) incdirs="$incdirs ${a#-iquote}" ;;
  esac
  [ "$a" = "$entry" ] && continue
  set -- "$@" "$a"
done
cd "$BUILD" || exit 1
{
  echo "N $job"
  # The system's headers are not looked for (-nostdinc, and -MG takes the missing for
  # granted): only the project's own count here, and the check stays fast.
  if "$cxx" "$@" -x c++ -MM -MG -nostdinc -nostdinc++ -MT target -MF "$t.mm" "$file" 2> "$t.err"
  then
    awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^\//) print "D " $i }' "$t.mm"
  else
    echo F
  fi
  # "U line" for a climbing include, "Q name" and "A name" for each "..." and <...> include.
  awk '
    /^[ \t]*#[ \t]*include[ \t]*["<]/ {
      line = $0; sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
      kind = substr(line, 1, 1) == "\"" ? "Q" : "A"
      name = substr(line, 2); sub(/[">].*/, "", name)
      if (name ~ /\.\./) print "U " FNR
      print kind " " name
    }
  ' "$file" > "$t.inc"
  grep '^U ' "$t.inc"
  # The direct includes, looked for as the compiler does: "..." beside the file first, then
  # the include folders.
  here=${file%/*}
  while read -r kind name; do
    case $kind in Q) dirs="$here $incdirs" ;; A) dirs=$incdirs ;; *) continue ;; esac
    for d in $dirs; do
      if [ -f "$d/$name" ]; then echo "I $d/$name"; break; fi
    done
  done < "$t.inc"
} > "$t.out"
EOF
jobs=$(nproc 2>/dev/null || echo 4)
# The compile lines run in the build folder.
seq 1 "$n" | (cd "$tmp" && BUILD=$build xargs -P "$jobs" -n 1 sh job.sh) || exit 2

# The verdict, and each layer's link line against the layers its files include.
seq 1 "$n" | sed "s|.*|$tmp/&.out|" | xargs cat |
awk -v src="$src/" -v root="$root/" -v tmp="$tmp/" -v links="$build/layers.txt" '
  function layer(rel) { return index(rel, "/") ? substr(rel, 1, index(rel, "/") - 1) : "main" }
  function rank(l) {
    if (l == "text") return 0; if (l == "tui" || l == "store") return 1
    if (l == "config") return 2
    if (l == "session") return 3; if (l == "fep" || l == "ems") return 4
    if (l == "browse") return 5; if (l == "edit") return 6; if (l == "exchange") return 7
    if (l == "app") return 8; if (l == "main") return 9
    return -1
  }
  function say(text) { print text; bad = 1 }
  # An absolute path without its "." and ".." steps.
  function normal(path,   parts, count, i, out, depth) {
    count = split(path, parts, "/"); depth = 0
    for (i = 1; i <= count; ++i) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (depth > 0) --depth; continue }
      out[++depth] = parts[i]
    }
    path = ""
    for (i = 1; i <= depth; ++i) path = path "/" out[i]
    return path == "" ? "/" : path
  }
  # rel: the file from the top of the tree; from: its layer; test: it is one of the tests, of
  # the folder dir.
  $1 == "N" {
    k = $2
    getline file < (tmp k ".file"); close(tmp k ".file")
    rel = substr(file, length(root) + 1)
    test = index(rel, "tests/") == 1
    dir = layer(substr(rel, 7))
    from = test ? (dir == "e2e" ? "main" : dir) : layer(substr(rel, 5))
    next
  }
  $1 == "F" {
    say(rel ": the preprocessor failed:")
    while ((getline line < (tmp k ".err")) > 0) print line
    next
  }
  $1 == "U" {
    say(rel ":" $2 ": \"..\" in an include: name the header from src/ (layer/file.h)")
    next
  }
  {
    path = normal(substr($0, 3))
    if (index(path, src) != 1) {
      if ($1 != "D" || index(path, root) != 1) next
      if (!test)
        say(rel " includes " substr(path, length(root) + 1) ", which is outside the layers")
      else if (index(path, root "tests/support/") != 1 && index(path, root "tests/" dir "/") != 1)
        say(rel " includes " substr(path, length(root) + 1) \
            ", which is neither in tests/support/ nor in its own folder")
      next
    }
    to = layer(substr(path, length(src) + 1))
    if ($1 == "D") reached = 1
    if (to == from) next
    if ($1 == "I") {
      if (!test) used[from, to] = 1
      next
    }
    # What the tests share is held to the layer of each test that includes it.
    if (test && dir == "support") next
    if (rank(to) < 0 || rank(to) >= rank(from))
      say(rel " reaches " substr(path, length(root) + 1) ": " \
          (test ? "the tests of layer " from " may reach only that layer and those below it" \
                : "layer " from " may include only the layers below it"))
  }
  END {
    while ((getline line < links) > 0) {
      l = line; sub(/:.*/, "", l); sub(/^[^:]*:/, "", line)
      known[l] = 1
      split("", listed)
      count = split(line, names, " ")
      for (j = 1; j <= count; ++j) {
        listed[names[j]] = 1
        if (!((l, names[j]) in used))
          say("layer " l " links " names[j] " but includes nothing of it: drop it from its link line")
      }
      for (pair in used) {
        split(pair, p, SUBSEP)
        if (p[1] == l && !(p[2] in listed))
          say("layer " l " includes " p[2] " but does not link it: add it to its link line")
      }
    }
    for (pair in used) {
      split(pair, p, SUBSEP)
      if (!(p[1] in known)) { say("layer " p[1] " has no link line in " links); known[p[1]] = 1 }
    }
    # Compile lines of another tree would find none of these headers, and pass everything.
    if (!reached) say("layers: no file reaches a header of " src ": do the compile lines build this tree?")
    if (!bad) print "layers: every include goes down (of the tests too), every link line is what its layer includes"
    exit bad
  }
'
