# Shared by the installation checks: failing with a reason, a scratch home, the PNG size reader, and a
# run that cannot see the build's dependency cache.
fail() { echo "FAIL: $*" >&2; exit 1; }

# A scratch HOME, XDG_CONFIG_HOME and TMPDIR below $1 for every start of the program.
scratch_home() {
  mkdir -p "$1/home/config" "$1/home/tmp"
  export HOME="$1/home" XDG_CONFIG_HOME="$1/home/config" TMPDIR="$1/home/tmp"
}

# Width and height of a PNG file, from its header.
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n" and d[12:16]==b"IHDR"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

# The folders of the build's own run path (the dependency cache), or nothing when it has none.
build_runpath() {
  readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p' | tr ':' '\n' | grep -v '^$' || true
}

# Runs a command with every folder of $hidden covered by an empty file system, where a private mount
# namespace can be had; elsewhere the command runs as it is and the run path check stands alone.
hidden=""
hiding=no
without_cache() {
  if [ -n "$hidden" ] && unshare -m true 2>/dev/null; then
    hiding=yes
    unshare -m --propagation private sh -c '
      for d in $0; do mount -t tmpfs none "$d" || exit 99; done
      exec "$@"' "$hidden" "$@"
  else
    "$@"
  fi
}

# The program below a prefix works on its own: version, an icon, SheenBidi from inside the prefix or the
# system, never from the cache.
check_program() {
  prog=$1 out=$2
  without_cache "$prog" --version | grep -q '^Glimmerpine 1\.0\.1 ' || fail "$prog --version"
  without_cache "$prog" --render-icon "$out/icon.png" 48 || fail "$prog --render-icon"
  [ "$(png_size "$out/icon.png")" = 48x48 ] || fail "rendered icon is $(png_size "$out/icon.png")"
  bidi=$(LD_TRACE_LOADED_OBJECTS=1 "$prog" | awk '/libSheenBidi/ {print $3}')
  [ -n "$bidi" ] || fail "SheenBidi not found by the installed program"
  for d in $hidden; do
    case "$bidi" in "$d"/*) fail "SheenBidi comes from the dependency cache: $bidi" ;; esac
  done
}
