#!/usr/bin/env bash
# What the decoration costs on an idle desktop, beside xsnow, in one run: for each size step (1, the
# default 4, 10), without and with a compositor (xcompmgr), with the renderer the program chooses and
# with SDL's opengl renderer forced, the CPU share of one core of the program, of the X server and of the
# compositor, their sum, the program's resident memory, its frames per second and the time to its first
# frame. Every row runs on a fresh private Xvfb, one after the other.
# usage: bench/shell_idle.sh [build folder] [seconds] [another glimmerpine binary to compare]...
# A quick run measures a part of the table, chosen by the environment (each a list of words, the full
# table by default): STEPS="4", DRIVERS="chosen" (or "opengl"), COMPOSITORS="0" (plain) or "1" (xcompmgr),
# XSNOW=0 leaves the reference out.
# Frames are counted with a uprobe on the scene's drawing, once per frame whichever way the frame is
# presented (perf, as root); without perf they show as "-".
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seconds=${2:-10}
warmup=${WARMUP:-5}
steps=${STEPS:-1 4 10}
drivers=${DRIVERS:-chosen opengl}
compositors=${COMPOSITORS:-0 1}
xsnow=${XSNOW:-1}
shift $(($# > 2 ? 2 : $#)) || true
bins=("$build/glimmerpine" "$@")
for b in "${bins[@]}"; do [ -x "$b" ] || { echo "shell_idle: $b not built" >&2; exit 1; }; done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  command -v perf >/dev/null && perf probe -q -d "gpidle$$:*" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

ticks=$(getconf CLK_TCK)
now() { date +%s.%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_mb() { awk '/^VmRSS:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo "-"; }
share() { awk -v d="$(($2 - $1))" -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * d / t / s }'; }

# One uprobe per binary on its tree::draw; its name, or empty when perf cannot place it.
probe_for() {
  local bin=$1 n=$2 addr
  command -v perf >/dev/null || return 0
  addr=$(nm "$bin" 2>/dev/null | awk '$3 == "_ZN4tree4drawEff" { a = $1 } END { print a }')
  [ -n "$addr" ] || return 0
  local name="gpidle$$:present$n"
  perf probe -q -x "$bin" -a "$name=0x$addr" >/dev/null 2>&1 || return 0
  echo "$name"
}

start_x() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  x_pid=$!
  pids+=($x_pid)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "shell_idle: Xvfb did not start" >&2; exit 1; }
  display=":$(head -n 1 "$work/display")"
}

# The first frame is presented right after its shape is taken from it, which the log reports.
wait_first_frame() {
  local log=$1 t0=$2
  for _ in $(seq 600); do
    if grep -qE 'Baumform: |Eingabe-Form ' "$log" 2>/dev/null; then
      awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'
      return 0
    fi
    sleep 0.005
  done
  echo "none"
}

row=0
# measure LABEL COMPOSITOR(0/1) PROBE COMMAND...: one row of the table.
measure() {
  local label=$1 comp=$2 probe=$3
  shift 3
  row=$((row + 1))
  start_x
  local comp_pid=""
  if [ "$comp" = 1 ]; then
    DISPLAY=$display xcompmgr >/dev/null 2>&1 &
    comp_pid=$!
    pids+=($comp_pid)
    sleep 0.3
  fi
  local home=$work/home-$row
  mkdir -p "$home/config" "$home/tmp"
  local t0
  t0=$(now)
  env -i HOME="$home" XDG_CONFIG_HOME="$home/config" TMPDIR="$home/tmp" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    DISPLAY="$display" SDL_AUDIO_DRIVER=dummy ZORV_DATE="2026-06-01 12:00" "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=($pid)
  local first="-"
  if [ -n "$probe" ] || [[ "$label" != xsnow* ]]; then
    first=$(wait_first_frame "$home/config/Glimmerpine/Glimmerpine.log" "$t0")
  fi
  # The scene animates fast for its first seconds; the idle measurement starts after them.
  sleep "$warmup"
  local p_a x_a c_a=0 p_b x_b c_b=0 frames="-"
  p_a=$(cpu_ticks "$pid")
  x_a=$(cpu_ticks "$x_pid")
  [ -n "$comp_pid" ] && c_a=$(cpu_ticks "$comp_pid")
  if [ -n "$probe" ]; then
    frames=$(perf stat -x, -e "$probe" -p "$pid" -- sleep "$seconds" 2>&1 >/dev/null | awk -F, 'NR == 1 { print $1 }')
  else
    sleep "$seconds"
  fi
  p_b=$(cpu_ticks "$pid")
  x_b=$(cpu_ticks "$x_pid")
  [ -n "$comp_pid" ] && c_b=$(cpu_ticks "$comp_pid")
  local rss
  rss=$(rss_mb "$pid")
  local renderer
  renderer=$(sed -n 's/.*Renderer: //p' "$home/config/Glimmerpine/Glimmerpine.log" 2>/dev/null | head -n 1 || true)
  kill "$pid" $comp_pid "$x_pid" 2>/dev/null || true
  wait "$pid" $comp_pid "$x_pid" 2>/dev/null || true
  local fps="-"
  [[ "$frames" =~ ^[0-9]+$ ]] && fps=$(awk -v f="$frames" -v s="$seconds" 'BEGIN { printf "%.1f", f / s }')
  local p x c sum
  p=$(share "$p_a" "$p_b")
  x=$(share "$x_a" "$x_b")
  c=$(share "$c_a" "$c_b")
  sum=$(awk -v a="$p" -v b="$x" -v c="$c" 'BEGIN { printf "%.2f", a + b + c }')
  printf '%-34s %-10s %7s %7s %7s %7s %6s %6s %7s\n' "$label" "${renderer:--}" "$p" "$x" "$c" "$sum" "$rss" \
    "$fps" "$first"
}

printf '%-34s %-10s %7s %7s %7s %7s %6s %6s %7s\n' "case" "renderer" "prog%" "X%" "comp%" "sum%" "RSS MB" \
  "fps" "first s"
bin_probes=()
n=0
for bin in "${bins[@]}"; do
  n=$((n + 1))
  bin_probes+=("$(probe_for "$bin" "$n")")
done
for comp in $compositors; do
  cname=$([ "$comp" = 1 ] && echo "xcompmgr" || echo "plain")
  [ "$xsnow" = 0 ] || measure "xsnow $cname" "$comp" "" /usr/games/xsnow -nomenu -noconfig
  n=0
  for bin in "${bins[@]}"; do
    n=$((n + 1))
    probe=${bin_probes[$((n - 1))]}
    tag=$([ "$n" = 1 ] && echo "this" || echo "other$((n - 1))")
    for driver in $drivers; do
      for step in $steps; do
        extra=()
        [ "$driver" = opengl ] && extra=(SDL_RENDER_DRIVER=opengl)
        measure "$tag $cname $driver step $step" "$comp" "$probe" ZORV_SCALE=$step "${extra[@]}" "$bin"
      done
    done
  done
done
