#!/usr/bin/env bash
# Times the start of the full-screen saver against XScreenSaver's gltext (Debian's
# xscreensaver-gl, a peer) under a private Xvfb with Mesa's CPU renderer: from just before each
# process is started to the return of its first buffer swap, where bench/FirstSwap.cpp ends it.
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

time_one() {  # $1 = name of the list of times; then the command
  local list=$1 start
  shift
  rm -f "$work/swap"
  start=$(date +%s.%N)
  VELMORA_FIRST_SWAP_FILE="$work/swap" LD_PRELOAD="$preload" timeout 60 "$@" > /dev/null 2>&1 || true
  if [ -s "$work/swap" ]; then
    awk -v start="$start" '{ printf "%.1f\n", ($1 - start) * 1000 }' "$work/swap" >> "$work/$list"
  else
    echo "measure-start: $1 ended without a swap" >&2
  fi
}

median() { sort -n "$work/$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for _ in $(seq "$runs"); do
  time_one gltext "$gltext"
  for i in "${!savers[@]}"; do time_one "saver$i" "${savers[$i]}" /s; done
done
g=$(median gltext)
echo "first frame: gltext ${g} ms (median of $(wc -l < "$work/gltext") runs)"
for i in "${!savers[@]}"; do
  v=$(median "saver$i")
  echo "first frame: ${savers[$i]} ${v} ms (median of $(wc -l < "$work/saver$i") runs), $(awk -v v="$v" -v g="$g" 'BEGIN { printf "%.2f", v / g }') x gltext"
done
