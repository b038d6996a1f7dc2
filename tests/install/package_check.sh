#!/bin/sh
# The Debian package as scripts/package builds it: its control fields and files, its program unpacked
# and run without the dependency cache, and no lintian errors. Nothing is installed into the system.
# Arguments: build folder, source folder, scratch folder.
set -eu
build=$1 src=$2 scratch=$3
. "$src/tests/install/common.sh"
rm -rf "$scratch" && mkdir -p "$scratch"
scratch_home "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$scratch/out/glimmerpine_1.0.1_amd64.deb
[ -f "$deb" ] || fail "no $deb"

# The build links SheenBidi from the dependency cache unless the system has one; only then it travels along.
hidden=$(build_runpath "$build/glimmerpine")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = glimmerpine ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.0.1 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
for lib in libc6 libfreetype6 libharfbuzz0b libpng16-16 libsodium23 libstdc++6; do
  echo "$depends" | grep -q "\(^\|, \)$lib " || fail "Depends lacks $lib: $depends"
done
case "$depends" in *gtk*) fail "Depends names GTK, which is opened at run time: $depends" ;; esac
if [ -n "$hidden" ]; then
  case "$depends" in *sheenbidi*) fail "Depends names the SheenBidi the package carries: $depends" ;; esac
fi
field Recommends | grep -q 'libgtk-3-0' || fail "GTK 3 not recommended: $(field Recommends)"
# No maintainer scripts and no conffiles, so apt remove leaves no trace in dpkg's database.
dpkg-deb -I "$deb" | grep -E '^ +[0-9]+ bytes' | grep -vE ' (control|md5sums) *$' && fail "maintainer scripts or conffiles"

dpkg-deb -c "$deb" | awk '{print $6}' >"$scratch/files"
[ -z "$hidden" ] || grep -qx ./usr/lib/x86_64-linux-gnu/glimmerpine/libSheenBidi.so.3 "$scratch/files" ||
  fail "package lacks the SheenBidi library"
for f in ./usr/bin/glimmerpine ./usr/share/applications/glimmerpine.desktop \
    ./usr/share/man/man1/glimmerpine.1.gz \
    ./usr/share/doc/glimmerpine/copyright ./usr/share/doc/glimmerpine/changelog.gz \
    ./usr/share/doc/glimmerpine/THIRD_PARTY_LICENSES.txt; do
  grep -qx "$f" "$scratch/files" || fail "package lacks $f"
done
for n in 16 24 32 48 64 128 256; do
  grep -qx "./usr/share/icons/hicolor/${n}x${n}/apps/glimmerpine.png" "$scratch/files" || fail "package lacks icon $n"
done
grep -v '^\./usr/' "$scratch/files" | grep -v '^\./$' && fail "files outside /usr"

dpkg-deb -x "$deb" "$scratch/root"
check_program "$scratch/root/usr/bin/glimmerpine" "$scratch"
[ "$(png_size "$scratch/root/usr/share/icons/hicolor/256x256/apps/glimmerpine.png")" = 256x256 ] || fail "icon 256"

command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup installs it)"
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>/dev/null || true
cat "$scratch/lintian.txt"
grep -q '^E: ' "$scratch/lintian.txt" && fail "lintian reports errors"
echo "package $deb checked (cache hidden: $hiding)"
