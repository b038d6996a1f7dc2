#!/bin/sh
# cmake --install into a scratch prefix: the program runs without the dependency cache, its run path is
# relative to itself, every icon is a PNG of its size, the launcher is valid, the licences are in place.
# Arguments: build folder, source folder, scratch folder.
set -eu
build=$1 src=$2 scratch=$3
. "$src/tests/install/common.sh"
rm -rf "$scratch" && mkdir -p "$scratch"
scratch_home "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

runpath=$(build_runpath "$prefix/bin/glimmerpine")
for d in $runpath; do
  case "$d" in '$ORIGIN'/*) [ -d "$prefix/bin/${d#\$ORIGIN/}" ] || fail "run path $d leads nowhere" ;;
    *) fail "run path not relative to the program: $d" ;; esac
done
hidden=$(build_runpath "$build/glimmerpine")
check_program "$prefix/bin/glimmerpine" "$scratch"

for n in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${n}x${n}/apps/glimmerpine.png
  [ "$(png_size "$icon")" = "${n}x${n}" ] || fail "icon $n is $(png_size "$icon")"
done
desktop-file-validate "$prefix/share/applications/glimmerpine.desktop" || fail "launcher"
grep -qx 'Exec=glimmerpine' "$prefix/share/applications/glimmerpine.desktop" || fail "launcher's command"
grep -qx 'Icon=glimmerpine' "$prefix/share/applications/glimmerpine.desktop" || fail "launcher's icon"
cmp "$prefix/share/doc/glimmerpine/THIRD_PARTY_LICENSES.txt" "$src/THIRD_PARTY_LICENSES.txt" || fail "licences"
echo "installed program stands on its own (cache hidden: $hiding)"
