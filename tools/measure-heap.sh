#!/usr/bin/env bash
# What the heap does while the saver draws: each program runs hosted (--root, uncapped) on a
# private Xvfb with Mesa's CPU renderer at 1280x720 and 1920x1080, twice a round:
#   traced   - strace attached to all its threads for the measured seconds, counting the calls
#              that grow, shrink or map memory (brk, mmap, munmap, mremap, madvise), per 100 frames
#   untraced - its CPU per frame, and with the X server's added, and its resident memory
# Several programs (say, before and after a change) take turns, ROUNDS rounds; each figure is the
# median over the rounds. Not part of CI.
# Usage: tools/measure-heap.sh [ROUNDS [SECONDS [PROGRAM...]]]   (default 3 rounds of 4 s, the
# build's velmora; a program needs the model files and pictures beside it)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}
seconds=${2:-4}
shift 2 || shift $#
[ $# -gt 0 ] || set -- build/velmora
command -v strace >/dev/null || { echo "measure-heap: strace is missing (tools/install-deps.sh)" >&2; exit 1; }
cmake --build build --target velmora-swap-log -j2 >/dev/null
source tools/private-xvfb.sh velmora-heap
source tools/frame-cost.sh
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
calls=brk,mmap,munmap,mremap,madvise

# strace writes no table when none of the calls was made.
trace_calls() {  # $1 = process id, $2 = seconds
  : >"$work/strace"
  timeout -s INT "$2" strace -f -c -e trace="$calls" -o "$work/strace" -p "$1" >/dev/null 2>&1 || true
}

echo "measure-heap: load before the runs: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for round in $(seq "$rounds"); do
  for size in 1280x720 1920x1080; do
    start_server "$size"
    for program in "$@"; do
      frame_cost_watch=trace_calls
      frame_cost "$seconds" "$program" --root --max-fps 1000 >"$work/cost" || { echo "measure-heap: $program presented no frame" >&2; continue; }
      frames=$(awk '$1 == "frames" { print $2 }' "$work/cost")
      for call in ${calls//,/ }; do
        awk -v call="$call" -v frames="$frames" -v key="$size $program" '
          $NF == call { n = $4 }
          END { printf "%s %s %.1f\n", key, call, (frames > 0 ? (n + 0) * 100 / frames : 0) }' "$work/strace" >>"$work/results"
      done
      frame_cost_watch=""
      frame_cost "$seconds" "$program" --root --max-fps 1000 >"$work/cost" || continue
      awk -v key="$size $program" '$1 != "frames" { print key, $1, $2 }' "$work/cost" >>"$work/results"
    done
    stop_server
  done
  echo "measure-heap: round $round of $rounds done; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
done

echo "medians of $rounds rounds of $seconds s per run; calls per 100 frames (traced), costs per frame (untraced)"
sort -k1,1 -k2,2 -k3,3 -k4,4g "$work/results" | awk '
  { key = $1 " " $2 " " $3; values[key, ++count[key]] = $4 }
  END { for (key in count) { n = count[key]; print key, (n % 2 ? values[key, (n + 1) / 2] : (values[key, n / 2] + values[key, n / 2 + 1]) / 2) } }
' | sort | awk '{ table[$1 " " $2] = table[$1 " " $2] sprintf("  %s %s", $3, $4) } END { for (k in table) print k ":" table[k] }' | sort
