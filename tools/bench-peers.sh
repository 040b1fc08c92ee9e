#!/usr/bin/env bash
# Velmora side by side with XScreenSaver's gltext (Debian's xscreensaver-gl, a peer) and the
# clear-and-quad floor (bench/FrameFloor.cpp), each on a private Xvfb with Mesa's CPU renderer, at
# 1280x720 and 1920x1080. Velmora runs hosted (--root: the host's window is the whole screen) and
# full screen (/s). The runs are interleaved: every program and size once per round, ROUNDS
# rounds; each figure is the median over the rounds. Every program is timed the same way: a
# preloaded library logs each frame it presents (bench/SwapLog.cpp).
#   first frame  - from just before the process is started to its first presented frame
#   first picture - the same to its first presented frame that is not all one colour (gltext
#                  presents cleared frames for a while before its text)
#                  (both in short runs of their own that end there, a second after the run
#                  before: bench/FirstSwap.cpp)
#   fps @CAP     - frames a second with a cap of CAP: --max-fps CAP, gltext's --delay 1/CAP s
#   fps          - frames a second uncapped: --max-fps 1000, gltext's --delay 0, the floor
#   CPU/frame    - CPU time of the program and of the X server per frame, uncapped
#   resident     - the program's VmRSS at the end of its uncapped run
# Then the same figures as ratios to gltext's and to the floor's. Not part of CI.
# Usage: tools/bench-peers.sh [ROUNDS] [SECONDS_PER_RUN] [CAP]   (default 3 rounds of 4 s, cap 30)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
seconds=${2:-4}
cap=${3:-30}
gltext=/usr/libexec/xscreensaver/gltext
if [ ! -x "$gltext" ]; then
  echo "bench-peers: $gltext is missing; install Debian's xscreensaver-gl (tools/install-deps.sh)" >&2
  exit 1
fi
cmake -S . -B build -DVELMORA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build --target velmora velmora-frame-floor velmora-swap-log velmora-first-swap -j2 >/dev/null
swap_log_library=$PWD/build/bench/libvelmora-swap-log.so

work=$(mktemp -d /tmp/velmora-peers-XXXXXX)
source tools/time-start.sh
declare -A servers displays
cleanup() {
  for server in "${servers[@]}"; do kill "$server" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # $1 = WIDTHxHEIGHT
  Xvfb -displayfd 1 -screen 0 "$1x24" -nolisten tcp -noreset >"$work/display-$1" 2>/dev/null &
  servers[$1]=$!
  for _ in $(seq 50); do [ -s "$work/display-$1" ] && break; sleep 0.1; done
  displays[$1]=":$(head -n1 "$work/display-$1")"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The command line of one variant at one size.
command_of() {  # $1 = variant, $2 = WIDTHxHEIGHT
  case "$1" in
    velmora-root-cap) echo "build/velmora --root --max-fps $cap" ;;
    velmora-root) echo "build/velmora --root --max-fps 1000" ;;
    velmora-s-cap) echo "build/velmora /s --max-fps $cap" ;;
    velmora-s) echo "build/velmora /s" ;;
    gltext-cap) echo "$gltext --root --delay $((1000000 / cap))" ;;
    gltext) echo "$gltext --root --delay 0" ;;
    floor) echo "build/bench/velmora-frame-floor ${2%x*} ${2#*x} 1000000" ;;
  esac
}

# Runs one variant for the given seconds from half a second after its first frame and appends
# "size variant metric value" lines (fps, cpu, rss) to results.
measure() {  # $1 = variant, $2 = WIDTHxHEIGHT
  local log="$work/swaps" server=${servers[$2]} program ticks0 xticks0 frames0 time0 hz
  rm -f "$log"
  hz=$(getconf CLK_TCK)
  # shellcheck disable=SC2046
  env DISPLAY="${displays[$2]}" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
    LD_PRELOAD="$swap_log_library" VELMORA_SWAP_LOG="$log" $(command_of "$1" "$2") >/dev/null 2>&1 &
  program=$!
  for _ in $(seq 100); do [ -s "$log" ] && break; sleep 0.1; done
  if [ ! -s "$log" ]; then
    echo "bench-peers: $1 at $2 presented no frame in 10 s" >&2
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    return
  fi
  sleep 0.5
  ticks0=$(cpu_ticks "$program") xticks0=$(cpu_ticks "$server") frames0=$(wc -l <"$log") time0=$(date +%s.%N)
  sleep "$seconds"
  local ticks1 xticks1 frames1 time1 resident
  ticks1=$(cpu_ticks "$program") xticks1=$(cpu_ticks "$server") frames1=$(wc -l <"$log") time1=$(date +%s.%N)
  resident=$(awk '/VmRSS/ { print $2 / 1024 }' "/proc/$program/status")
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  awk -v size="$2" -v variant="$1" -v t0="$time0" -v t1="$time1" \
    -v f0="$frames0" -v f1="$frames1" -v cpu=$((ticks1 - ticks0 + xticks1 - xticks0)) -v hz="$hz" -v rss="$resident" '
    BEGIN {
      frames = f1 - f0
      printf "%s %s fps %.2f\n", size, variant, frames / (t1 - t0)
      if (frames > 0) printf "%s %s cpu %.2f\n", size, variant, cpu * 1000 / hz / frames
      printf "%s %s rss %.1f\n", size, variant, rss
    }' >>"$work/results"
}

# Runs one uncapped variant until its first presented frame (metric "first") or its first picture
# ("picture") and appends "size variant metric ms".
measure_start() {  # $1 = variant, $2 = WIDTHxHEIGHT, $3 = first or picture
  local ms
  # The X server goes on letting go of the last program's window and buffers for a moment after
  # it has ended; a start timed in that moment is slower.
  sleep 1
  # shellcheck disable=SC2046
  if ms=$(start_ms "$3" env DISPLAY="${displays[$2]}" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
    $(command_of "$1" "$2")); then
    echo "$2 $1 $3 $ms" >>"$work/results"
  else
    echo "bench-peers: $1 at $2 presented no $3 frame" >&2
  fi
}

sizes=(1280x720 1920x1080)
variants=(velmora-root-cap velmora-root velmora-s-cap velmora-s gltext-cap gltext floor)
for size in "${sizes[@]}"; do start_server "$size"; done
for round in $(seq "$rounds"); do
  for size in "${sizes[@]}"; do
    for variant in "${variants[@]}"; do measure "$variant" "$size"; done
    # Which of the two start runs comes first alternates from round to round.
    metrics=(first picture)
    [ $((round % 2)) = 0 ] && metrics=(picture first)
    for variant in velmora-root velmora-s gltext floor; do
      for metric in "${metrics[@]}"; do measure_start "$variant" "$size" "$metric"; done
    done
  done
  echo "bench-peers: round $round of $rounds done" >&2
done

# velmora /s on desktops of monitors from Xorg's dummy driver (root only): 1280x720 alone, 1024x768
# alone, and both side by side, whose CPU per frame should be about the sum of the two alone.
start_monitors() {  # $1 = name, then xrandr's output arguments
  local name=$1
  shift
  Xorg -displayfd 1 -noreset -nolisten tcp -config "$PWD/tests/saver/xorg-monitors.conf" \
    -logfile "$work/xorg-$name.log" >"$work/display-$name" 2>/dev/null &
  servers[$name]=$!
  for _ in $(seq 100); do [ -s "$work/display-$name" ] && break; sleep 0.1; done
  displays[$name]=":$(head -n1 "$work/display-$name")"
  DISPLAY=${displays[$name]} xrandr --addmode DUMMY1 1024x768
  DISPLAY=${displays[$name]} xrandr "$@"
}
monitor_desktops=()
if [ "$(id -u)" = 0 ] && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
  monitor_desktops=(monitor-1280x720 monitor-1024x768 monitors-both)
  start_monitors monitor-1280x720 --output DUMMY0 --mode 1280x720 --pos 0x0 --output DUMMY1 --off
  start_monitors monitor-1024x768 --output DUMMY1 --mode 1024x768 --pos 0x0 --output DUMMY0 --off
  start_monitors monitors-both --output DUMMY0 --mode 1280x720 --pos 0x0 --output DUMMY1 --mode 1024x768 --pos 1280x0
  for round in $(seq "$rounds"); do
    for desktop in "${monitor_desktops[@]}"; do measure velmora-s "$desktop"; done
  done
else
  echo "bench-peers: the desktops of several monitors need root and Xorg's dummy driver; left out" >&2
fi

# Medians per size, variant and metric, then the table and the ratios.
sort -k1,1 -k2,2 -k3,3 -k4,4g "$work/results" | awk '
  { key = $1 " " $2 " " $3; values[key, ++count[key]] = $4 }
  END { for (key in count) { n = count[key]; print key, (n % 2 ? values[key, (n + 1) / 2] : (values[key, n / 2] + values[key, n / 2 + 1]) / 2) } }
' >"$work/medians"
awk -v cap="$cap" -v rounds="$rounds" -v seconds="$seconds" '
  { m[$1, $2, $3] = $4; seen[$1] = 1 }
  function get(size, variant, metric) { return ((size, variant, metric) in m) ? m[size, variant, metric] : "" }
  function show(v, unit) { return v == "" ? "-" : sprintf("%.1f%s", v, unit) }
  function ratio(a, b) { return (a == "" || b == "" || b == 0) ? "-" : sprintf("%.2fx", a / b) }
  function row(size, label, variant, capped) {
    printf "  %-16s %12s %14s %10s %10s %12s %12s\n", label, show(get(size, variant, "first"), " ms"),
      show(get(size, variant, "picture"), " ms"), show(get(size, capped, "fps"), ""), show(get(size, variant, "fps"), ""), show(get(size, variant, "cpu"), " ms"),
      show(get(size, variant, "rss"), " MiB")
  }
  function ratios(size, label, variant, capped, base, basecapped) {
    printf "  %-16s %12s %14s %10s %10s %12s %12s\n", label, ratio(get(size, variant, "first"), get(size, base, "first")),
      ratio(get(size, variant, "picture"), get(size, base, "picture")), ratio(get(size, capped, "fps"), get(size, basecapped, "fps")), ratio(get(size, variant, "fps"), get(size, base, "fps")),
      ratio(get(size, variant, "cpu"), get(size, base, "cpu")), ratio(get(size, variant, "rss"), get(size, base, "rss"))
  }
  END {
    printf "medians of %d interleaved rounds of %d s per run; cap %d fps\n", rounds, seconds, cap
    split("1280x720 1920x1080", sizes, " ")
    for (i = 1; i <= 2; ++i) {
      s = sizes[i]
      printf "\n%s%*s %12s %14s %10s %10s %12s %12s\n", s, 18 - length(s), "", "first frame", "first picture", "fps @" cap, "fps",
        "CPU/frame", "resident"
      row(s, "velmora --root", "velmora-root", "velmora-root-cap")
      row(s, "velmora /s", "velmora-s", "velmora-s-cap")
      row(s, "gltext", "gltext", "gltext-cap")
      row(s, "floor", "floor", "")
      printf "  ratio to gltext\n"
      ratios(s, "velmora --root", "velmora-root", "velmora-root-cap", "gltext", "gltext-cap")
      ratios(s, "velmora /s", "velmora-s", "velmora-s-cap", "gltext", "gltext-cap")
      printf "  ratio to the floor\n"
      ratios(s, "velmora --root", "velmora-root", "", "floor", "")
      ratios(s, "velmora /s", "velmora-s", "", "floor", "")
      ratios(s, "gltext", "gltext", "", "floor", "")
      printf "  capped fps against min(cap, uncapped)\n"
      split("velmora-root velmora-s gltext", names, " ")
      for (j = 1; j <= 3; ++j) {
        n = names[j]; capped = get(s, n "-cap", "fps"); free = get(s, n, "fps")
        if (capped != "" && free != "") printf "  %-16s %12.2f\n", n, capped / (free < cap ? free : cap)
      }
    }
  }' "$work/medians"
if [ ${#monitor_desktops[@]} -gt 0 ]; then
  awk '$1 ~ /^monitor/ && $2 == "velmora-s" { m[$1, $3] = $4 }
    END {
      printf "\nvelmora /s on Xorg dummy monitors      fps    CPU/frame\n"
      split("monitor-1280x720 monitor-1024x768 monitors-both", names, " ")
      for (i = 1; i <= 3; ++i) printf "  %-32s %8.1f %9.1f ms\n", names[i], m[names[i], "fps"], m[names[i], "cpu"]
      printf "  sum of the two alone %21s %9.1f ms\n", "", m["monitor-1280x720", "cpu"] + m["monitor-1024x768", "cpu"]
    }' "$work/medians"
fi
