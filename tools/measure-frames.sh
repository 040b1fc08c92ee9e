#!/usr/bin/env bash
# Times whole runs of the full-screen saver under a private Xvfb (Mesa's llvmpipe), per screen size:
#   first frame  - from just before the process is started to the end of its first complete frame
#                  (the frame log's second step, which comes right after the first draw and swap)
#   median frame - over the steps after the first 20, from the frame log (VELMORA_FRAME_LOG)
#   floor        - median of clear + one full-screen textured quad + swap (bench/FrameFloor.cpp),
#                  on the same X server in the same run
#   resident     - VmRSS of the saver after the run
# With --profile, also records one run with perf and prints what dominates a frame.
# Usage: tools/measure-frames.sh [--profile] [SECONDS_PER_RUN]   (builds into build/, with benchmarks)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DVELMORA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build --target velmora velmora-frame-floor -j2 >/dev/null
profile=0
if [ "${1:-}" = "--profile" ]; then profile=1; shift; fi
seconds=${1:-5}
source tools/private-xvfb.sh velmora-measure

summarise() {  # $1 = log, $2 = start time
  local first median count
  first=$(awk -v start="$2" '$1 == "frame" && $2 == 2 { printf "%.1f", ($3 - start) * 1000 }' "$1")
  awk '$1 == "frame" { if (prev != "" && $2 > 21) printf "%.3f\n", ($3 - prev) * 1000; prev = $3 }' "$1" |
    sort -n > "$1.intervals"
  count=$(wc -l < "$1.intervals")
  median=$(sed -n "$((count / 2 + 1))p" "$1.intervals")
  echo "first frame ${first} ms; median frame ${median} ms over ${count} frames"
}

for size in 1280x720 1920x1080; do
  start_server "$size"
  floor=$(build/bench/velmora-frame-floor "${size%x*}" "${size#*x}" 300)
  log="$work/frames-$size.log"
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
  start=$(date +%s.%N)
  VELMORA_FRAME_LOG="$log" build/velmora /s &
  saver=$!
  if [ "$profile" = 1 ] && [ "$size" = 1280x720 ]; then
    sleep 1
    perf record -F 999 -g -o "$work/perf.data" -p "$saver" -- sleep "$seconds" > /dev/null 2>&1
  else
    sleep "$seconds"
  fi
  rss=$(awk '/VmRSS/ { print $2 / 1024 " MiB" }' "/proc/$saver/status")
  kill "$saver"
  wait "$saver" 2>/dev/null || true
  echo "$size: $(summarise "$log" "$start"); floor ${floor} ms; resident ${rss}"
  stop_server
done

if [ "$profile" = 1 ]; then
  echo "--- where a frame's time goes (perf, self time, 1280x720)"
  perf report -i "$work/perf.data" --stdio --no-children --sort dso 2> /dev/null | grep -E '^ +[0-9]' | head -12
fi
