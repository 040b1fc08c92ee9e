#!/usr/bin/env bash
# Times the start of the full-screen saver against XScreenSaver's gltext (Debian's
# xscreensaver-gl, a peer) under a private Xvfb with Mesa's CPU renderer: from just before each
# process is started to the return of its first buffer swap, where bench/FirstSwap.cpp ends it;
# and, in runs of their own, to the first swap that presents a picture (a frame that is not all one
# colour: gltext presents cleared frames for about two seconds before its text appears).
# The two programs take turns, so a load on the machine falls on both; medians are printed, and
# the ratio of each median to gltext's. Several saver programs (say, before and after a change)
# take turns in the same way.
# Usage: tools/measure-start.sh [RUNS [VELMORA_PROGRAM...]]   (needs a build in build/; default 21
# runs each, the build's velmora; a program needs the model files and pictures beside it)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
shift || true
[ $# -gt 0 ] || set -- build/velmora
savers=()
for program in "$@"; do savers+=("$(realpath "$program")"); done
gltext=/usr/libexec/xscreensaver/gltext
preload=$(realpath build/bench/libvelmora-first-swap.so)
for program in "${savers[@]}" "$gltext" "$preload"; do
  [ -e "$program" ] || { echo "measure-start: $program is missing" >&2; exit 1; }
done
source tools/private-xvfb.sh velmora-start
start_server 1280x720
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"

time_one() {  # $1 = name of the list of times, $2 = 1 to wait for a picture; then the command
  local list=$1 picture=$2 start
  shift 2
  rm -f "$work/swap"
  start=$(date +%s.%N)
  VELMORA_FIRST_SWAP_FILE="$work/swap" VELMORA_FIRST_SWAP_PICTURE="$picture" LD_PRELOAD="$preload" \
    timeout 60 "$@" > /dev/null 2>&1 || true
  if [ -s "$work/swap" ]; then
    awk -v start="$start" '{ printf "%.1f\n", ($1 - start) * 1000 }' "$work/swap" >> "$work/$list"
  else
    echo "measure-start: $1 ended without a swap" >&2
  fi
}

median() { sort -n "$work/$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for _ in $(seq "$runs"); do
  for picture in 0 1; do
    time_one "gltext$picture" "$picture" "$gltext"
    for i in "${!savers[@]}"; do time_one "saver$i-$picture" "$picture" "${savers[$i]}" /s; done
  done
done
for picture in 0 1; do
  what=$([ "$picture" = 1 ] && echo "first picture" || echo "first frame")
  g=$(median "gltext$picture")
  echo "$what: gltext ${g} ms (median of $(wc -l < "$work/gltext$picture") runs)"
  for i in "${!savers[@]}"; do
    v=$(median "saver$i-$picture")
    echo "$what: ${savers[$i]} ${v} ms (median of $(wc -l < "$work/saver$i-$picture") runs), $(awk -v v="$v" -v g="$g" 'BEGIN { printf "%.2f", v / g }') x gltext"
  done
done
