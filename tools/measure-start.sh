#!/usr/bin/env bash
# Times the start of the full-screen saver against XScreenSaver's gltext (Debian's
# xscreensaver-gl, a peer) under a private Xvfb with Mesa's CPU renderer: from just before each
# process is started to the return of its first buffer swap, where bench/FirstSwap.cpp ends it;
# and, in runs of their own, to the first swap that presents a picture (a frame that is not all one
# colour). gltext runs as a host runs it, with a text of its own ("User Text") and XScreenSaver's
# helper folder on its PATH, so that its first frame is its picture.
# The two programs take turns, so a load on the machine falls on both; medians are printed, and
# the ratio of each median to gltext's. Several saver programs (say, before and after a change)
# take turns in the same way.
# Mesa keeps the shaders it compiles in a cache on disk (by default the user's): with
# --empty-cache every run gets a fresh empty one, as on a user's very first run; without, a cache of
# the script's own that the first runs fill.
# Usage: tools/measure-start.sh [--empty-cache] [RUNS [VELMORA_PROGRAM...]]   (needs a build in
# build/; default 21 runs each, the build's velmora; a program needs the model files and pictures
# beside it)
set -euo pipefail
cd "$(dirname "$0")/.."
empty_cache=0
if [ "${1:-}" = --empty-cache ]; then empty_cache=1; shift; fi
runs=${1:-21}
shift || true
[ $# -gt 0 ] || set -- build/velmora
savers=()
for program in "$@"; do savers+=("$(realpath "$program")"); done
gltext=/usr/libexec/xscreensaver/gltext
source tools/private-xvfb.sh velmora-start
source tools/time-start.sh
for program in "${savers[@]}" "$gltext" "$first_swap_library"; do
  [ -e "$program" ] || { echo "measure-start: $program is missing" >&2; exit 1; }
done
start_server 1280x720
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" PATH="$(dirname "$gltext"):$PATH"
export MESA_SHADER_CACHE_DIR="$work/shader-cache"

time_one() {  # $1 = name of the list of times, $2 = first or picture; then the command
  local list=$1 metric=$2
  shift 2
  [ "$empty_cache" = 1 ] && rm -rf "$MESA_SHADER_CACHE_DIR"
  if start_ms "$metric" "$@" >>"$work/$list"; then
    last_start_variants >>"$work/$list-variants"
  else
    echo "measure-start: $1 presented no $metric frame" >&2
  fi
}

median() { sort -n "$work/$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for _ in $(seq "$runs"); do
  for metric in first picture; do
    time_one "gltext-$metric" "$metric" "$gltext" --text "User Text"
    for i in "${!savers[@]}"; do time_one "saver$i-$metric" "$metric" "${savers[$i]}" /s; done
  done
done
echo "shader cache: $([ "$empty_cache" = 1 ] && echo "empty at every start" || echo "filled by the first runs")"
for metric in first picture; do
  what=$([ "$metric" = picture ] && echo "first picture" || echo "first frame")
  g=$(median "gltext-$metric")
  echo "$what: gltext ${g} ms (median of $(wc -l < "$work/gltext-$metric") runs), $(median "gltext-$metric-variants") shader variants"
  for i in "${!savers[@]}"; do
    v=$(median "saver$i-$metric")
    echo "$what: ${savers[$i]} ${v} ms (median of $(wc -l < "$work/saver$i-$metric") runs), $(awk -v v="$v" -v g="$g" 'BEGIN { printf "%.2f", v / g }') x gltext, $(median "saver$i-$metric-variants") shader variants"
  done
done
