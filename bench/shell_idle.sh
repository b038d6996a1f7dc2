#!/usr/bin/env bash
# What the decoration costs on an idle desktop, beside xsnow on the same X server: the time from start to
# the first presented frame, the CPU time over 30 s as a share of one core, and the frames drawn per
# second. Runs on a private Xvfb; usage: bench/shell_idle.sh [build folder] [seconds].
# Frames are counted by Mesa's own frame counter (GALLIUM_HUD dump), so that pass runs separately from
# the CPU pass: the counter draws its own overlay.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seconds=${2:-30}
bin=$build/glimmerpine
[ -x "$bin" ] || { echo "shell_idle: $bin not built" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "shell_idle: Xvfb did not start" >&2; exit 1; }
display=":$(head -n 1 "$work/display")"

ticks=$(getconf CLK_TCK)
now() { date +%s.%N; }
# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts the decoration with a scratch home; prints its pid.
start_tree() {
  local home=$work/home-$1
  shift
  mkdir -p "$home/config" "$home/tmp"
  env -i HOME="$home" XDG_CONFIG_HOME="$home/config" TMPDIR="$home/tmp" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    DISPLAY="$display" SDL_AUDIO_DRIVER=dummy ZORV_DATE="2026-06-01 12:00" "$@" "$bin" >/dev/null 2>&1 &
  echo $!
}

# The first frame is presented right after its shape is taken from it, which the log reports.
wait_first_frame() {
  local log=$1 t0=$2
  for _ in $(seq 400); do
    if grep -qE 'Baumform: |Eingabe-Form ' "$log" 2>/dev/null; then
      awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
      return 0
    fi
    sleep 0.005
  done
  echo "none"
}

# --- pass 1: first frame and CPU, with xsnow running beside it ---
DISPLAY=$display HOME=$work /usr/games/xsnow -nomenu -noconfig >/dev/null 2>&1 &
xsnow_pid=$!
pids+=($xsnow_pid)
t0=$(now)
tree_pid=$(start_tree cpu)
pids+=($tree_pid)
first=$(wait_first_frame "$work/home-cpu/config/Glimmerpine/Glimmerpine.log" "$t0")
# The scene animates fast for its first seconds; the idle measurement starts after them.
sleep 5
tree_a=$(cpu_ticks "$tree_pid")
snow_a=$(cpu_ticks "$xsnow_pid")
sleep "$seconds"
tree_b=$(cpu_ticks "$tree_pid")
snow_b=$(cpu_ticks "$xsnow_pid")
kill "$tree_pid" "$xsnow_pid"

share() { awk -v d="$(($2 - $1))" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / t / s }'; }

# --- pass 2: frames per second ---
fps_dir=$work/fps
mkdir -p "$fps_dir"
fps_pid=$(start_tree fps GALLIUM_HUD=fps GALLIUM_HUD_PERIOD=1 GALLIUM_HUD_DUMP_DIR="$fps_dir")
pids+=($fps_pid)
sleep $((5 + seconds / 3))
kill "$fps_pid"
wait "$fps_pid" 2>/dev/null || true
# Samples of the first 5 s (the start's fast animation) are left out.
fps=$(awk 'NR > 5 { s += $1; n++ } END { if (n) printf "%.1f", s / n; else print "none" }' "$fps_dir/fps" 2>/dev/null || echo none)

printf '%-22s %12s %12s\n' "" "glimmerpine" "xsnow"
printf '%-22s %11s%% %11s%%\n' "CPU of one core, idle" "$(share "$tree_a" "$tree_b")" "$(share "$snow_a" "$snow_b")"
printf '%-22s %12s %12s\n' "frames per second" "$fps" "-"
printf '%-22s %11ss %12s\n' "first frame after" "$first" "-"
