#!/usr/bin/env bash
# Velmora side by side with two peers, XScreenSaver's gltext and glplanet (Debian's xscreensaver-gl
# and xscreensaver-gl-extra), and with two kinds of floor, each on a private Xvfb with Mesa's CPU
# renderer, at 1280x720 and 1920x1080:
#   velmora --root, velmora /s - hosted (the host's window is the whole screen) and full screen
#   gltext                      - with a text of its own ("User Text", as Velmora's default) and
#                                 XScreenSaver's helper folder on its PATH, as a host runs it
#   glplanet                    - the textured, lit globe
#   flag: clear+swap, sky, sky+flag, full scene - Velmora's own scene with parts hidden, drawn by
#                                 a plain window over the scene library (bench/FlagParts.cpp): what
#                                 the picture's own pixels cost
#   textured quad               - clear, one bilinear-filtered quad over the window and swap
#                                 (bench/FrameFloor.cpp): a floor of the display, not of the picture
# The runs are interleaved: every program and size once per round, ROUNDS rounds; each figure is
# the median over the rounds. Every program is timed the same way: a preloaded library logs each
# frame it presents (bench/SwapLog.cpp).
#   first swap    - from just before the process is started to its first presented frame, blank
#                   or not: gltext presents cleared frames before its text, so this is not a start
#   first picture - the same to its first presented frame that is not all one colour: the start
#                   as a user sees it
#                   (both in short runs of their own that end there, a second after the run before:
#                   bench/FirstSwap.cpp)
#   shader variants - how many shader variants Mesa's CPU renderer made ready (compiled or taken
#                   from its shader cache) before the first swap: each one costs LLVM work
#   fps @CAP      - frames a second with --max-fps CAP (Velmora only: a peer's --delay adds to its
#                   frame time instead of capping it)
#   fps           - frames a second uncapped: --max-fps 1000, the peers' --delay 0
#   CPU/frame     - CPU time of the program per frame, uncapped
#   +X/frame      - the same with the X server's added (the peers present through EGL, whose X11
#                   software path costs the server far more than GLX does)
#   resident      - the program's VmRSS at the end of its uncapped run
# Then ratios: Velmora to gltext and glplanet, and to the floor of its own picture. Not part of CI.
# Usage: tools/bench-peers.sh [ROUNDS] [SECONDS_PER_RUN] [CAP]   (default 3 rounds of 3 s, cap 30)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
seconds=${2:-3}
cap=${3:-30}
hacks=/usr/libexec/xscreensaver
for hack in gltext glplanet; do
  if [ ! -x "$hacks/$hack" ]; then
    echo "bench-peers: $hacks/$hack is missing; install Debian's xscreensaver-gl and xscreensaver-gl-extra (tools/install-deps.sh)" >&2
    exit 1
  fi
done
cmake -S . -B build -DVELMORA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build --target velmora velmora-frame-floor velmora-flag-parts velmora-swap-log velmora-first-swap -j2 >/dev/null

source tools/private-xvfb.sh velmora-peers
source tools/time-start.sh
source tools/frame-cost.sh
# gltext shows the output of XScreenSaver's text helper unless given a text; a host has the
# helper's folder on the PATH either way.
export PATH="$hacks:$PATH" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"

# The command line of one variant at one size, into the array "command".
command_of() {  # $1 = variant, $2 = WIDTHxHEIGHT
  local width=${2%x*} height=${2#*x}
  case "$1" in
    velmora-root-cap) command=(build/velmora --root --max-fps "$cap") ;;
    velmora-root) command=(build/velmora --root --max-fps 1000) ;;
    velmora-s-cap) command=(build/velmora /s --max-fps "$cap") ;;
    velmora-s) command=(build/velmora /s) ;;
    gltext) command=("$hacks/gltext" --root --text "User Text" --delay 0) ;;
    glplanet) command=("$hacks/glplanet" --root --delay 0) ;;
    quad) command=(build/bench/velmora-frame-floor "$width" "$height" 1000000) ;;
    clear | sky | sky+flag | full) command=(build/bench/velmora-flag-parts "$width" "$height" "$1") ;;
  esac
}

# Runs one variant for the given seconds and appends "size variant metric value" lines (fps, cpu,
# xcpu, rss) to results.
measure() {  # $1 = variant, $2 = WIDTHxHEIGHT
  local command
  command_of "$1" "$2"
  if ! frame_cost "$seconds" "${command[@]}" >"$work/cost"; then
    echo "bench-peers: $1 at $2 presented no frame in 10 s" >&2
    return
  fi
  awk -v prefix="$2 $1" '$1 != "frames" { print prefix, $1, $2 }' "$work/cost" >>"$work/results"
}

# Runs one uncapped variant until its first presented frame (metric "first") or its first picture
# ("picture") and appends "size variant metric ms".
measure_start() {  # $1 = variant, $2 = WIDTHxHEIGHT, $3 = first or picture
  local ms command
  command_of "$1" "$2"
  # The X server goes on letting go of the last program's window and buffers for a moment after
  # it has ended; a start timed in that moment is slower.
  sleep 1
  if ms=$(start_ms "$3" "${command[@]}"); then
    echo "$2 $1 $3 $ms" >>"$work/results"
    if [ "$3" = first ]; then echo "$2 $1 variants $(last_start_variants)" >>"$work/results"; fi
  else
    echo "bench-peers: $1 at $2 presented no $3 frame" >&2
  fi
}

sizes=(1280x720 1920x1080)
variants=(velmora-root-cap velmora-root velmora-s-cap velmora-s gltext glplanet quad clear sky sky+flag full)
echo "bench-peers: load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for round in $(seq "$rounds"); do
  for size in "${sizes[@]}"; do
    start_server "$size"
    for variant in "${variants[@]}"; do measure "$variant" "$size"; done
    # Which of the two start runs comes first alternates from round to round.
    metrics=(first picture)
    [ $((round % 2)) = 0 ] && metrics=(picture first)
    for variant in velmora-root velmora-s gltext glplanet; do
      for metric in "${metrics[@]}"; do measure_start "$variant" "$size" "$metric"; done
    done
    stop_server
  done
  echo "bench-peers: round $round of $rounds done; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
done

# velmora /s on desktops of monitors from Xorg's dummy driver (root only): 1280x720 alone, 1024x768
# alone, and both side by side, whose CPU per frame should be about the sum of the two alone.
start_monitors() {  # xrandr's output arguments; sets DISPLAY and server, as start_server does
  rm -f "$work/display"
  Xorg -displayfd 1 -noreset -nolisten tcp -config "$PWD/tests/saver/xorg-monitors.conf" \
    -logfile "$work/xorg.log" >"$work/display" 2>/dev/null &
  server=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
  xrandr --addmode DUMMY1 1024x768
  xrandr "$@"
}
declare -A monitor_layouts=(
  [monitor-1280x720]="--output DUMMY0 --mode 1280x720 --pos 0x0 --output DUMMY1 --off"
  [monitor-1024x768]="--output DUMMY1 --mode 1024x768 --pos 0x0 --output DUMMY0 --off"
  [monitors-both]="--output DUMMY0 --mode 1280x720 --pos 0x0 --output DUMMY1 --mode 1024x768 --pos 1280x0"
)
monitor_desktops=()
if [ "$(id -u)" = 0 ] && [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]; then
  monitor_desktops=(monitor-1280x720 monitor-1024x768 monitors-both)
  for round in $(seq "$rounds"); do
    for desktop in "${monitor_desktops[@]}"; do
      # shellcheck disable=SC2086  # the layout is a list of xrandr's words
      start_monitors ${monitor_layouts[$desktop]}
      measure velmora-s "$desktop"
      stop_server
    done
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
  { m[$1, $2, $3] = $4 }
  function get(size, variant, metric) { return ((size, variant, metric) in m) ? m[size, variant, metric] : "" }
  function show(v, unit) { return v == "" ? "-" : sprintf("%.1f%s", v, unit) }
  function ratio(a, b) { return (a == "" || b == "" || b == 0) ? "-" : sprintf("%.2fx", a / b) }
  function line(label, a, b, c, d, e, f, g) { printf "  %-22s %11s %13s %8s %8s %10s %10s %10s\n", label, a, b, c, d, e, f, g }
  function row(size, label, variant, capped) {
    line(label, show(get(size, variant, "first"), " ms"), show(get(size, variant, "picture"), " ms"),
      show(get(size, capped, "fps"), ""), show(get(size, variant, "fps"), ""), show(get(size, variant, "cpu"), " ms"),
      show(get(size, variant, "xcpu"), " ms"), show(get(size, variant, "rss"), " MiB"))
  }
  function ratios(size, label, variant, base) {
    line(label, ratio(get(size, variant, "first"), get(size, base, "first")),
      ratio(get(size, variant, "picture"), get(size, base, "picture")), "", ratio(get(size, variant, "fps"), get(size, base, "fps")),
      ratio(get(size, variant, "cpu"), get(size, base, "cpu")), ratio(get(size, variant, "xcpu"), get(size, base, "xcpu")),
      ratio(get(size, variant, "rss"), get(size, base, "rss")))
  }
  END {
    printf "medians of %d interleaved rounds of %d s per run; cap %d fps\n", rounds, seconds, cap
    printf "first swap: the first presented frame, blank or not (not a start: gltext presents blank frames first)\n"
    printf "first picture: the first presented frame that is not all one colour (the start a user sees)\n"
    split("1280x720 1920x1080", sizes, " ")
    for (i = 1; i <= 2; ++i) {
      s = sizes[i]
      printf "\n%-24s %11s %13s %8s %8s %10s %10s %10s\n", s, "first swap", "first picture", "fps @" cap, "fps",
        "CPU/frame", "+X/frame", "resident"
      row(s, "velmora --root", "velmora-root", "velmora-root-cap")
      row(s, "velmora /s", "velmora-s", "velmora-s-cap")
      row(s, "gltext --text", "gltext", "")
      row(s, "glplanet", "glplanet", "")
      row(s, "flag: clear+swap", "clear", "")
      row(s, "flag: sky", "sky", "")
      row(s, "flag: sky+flag", "sky+flag", "")
      row(s, "flag: full scene", "full", "")
      row(s, "textured quad", "quad", "")
      printf "  shader variants before the first swap: velmora --root %s, /s %s, gltext %s, glplanet %s\n",
        get(s, "velmora-root", "variants"), get(s, "velmora-s", "variants"), get(s, "gltext", "variants"),
        get(s, "glplanet", "variants")
      printf "  ratio to gltext --text\n"
      ratios(s, "velmora --root", "velmora-root", "gltext")
      ratios(s, "velmora /s", "velmora-s", "gltext")
      printf "  ratio to glplanet\n"
      ratios(s, "velmora --root", "velmora-root", "glplanet")
      printf "  ratio to the flag floor (goal: --root <= 1.05x full scene, <= 1.15x sky+flag)\n"
      ratios(s, "--root : full scene", "velmora-root", "full")
      ratios(s, "--root : sky+flag", "velmora-root", "sky+flag")
      ratios(s, "/s : full scene", "velmora-s", "full")
      ratios(s, "full scene : sky+flag", "full", "sky+flag")
      printf "  capped fps against min(cap, uncapped)\n"
      split("velmora-root velmora-s", names, " ")
      for (j = 1; j <= 2; ++j) {
        n = names[j]; capped = get(s, n "-cap", "fps"); free = get(s, n, "fps")
        if (capped != "" && free != "") printf "  %-22s %11.2f\n", n, capped / (free < cap ? free : cap)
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
