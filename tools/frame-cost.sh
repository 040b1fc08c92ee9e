# Sourced by the timing scripts: what the frames of a running GL program cost, counted by the frames
# it presents (bench/SwapLog.cpp, preloaded). Needs $work and $server (tools/private-xvfb.sh makes
# both) and a build of the preload in build/.
# Usage: frame_cost SECONDS COMMAND...
#   starts COMMAND, waits for its first frame and half a second more, measures for SECONDS, ends it
#   and prints "NAME VALUE" lines: frames, fps, cpu (the program's CPU ms per frame), xcpu (the
#   program's and the X server's), rss (the program's VmRSS at the end, MiB). Fails, printing
#   nothing, when the program presents no frame within 10 s.
#   With frame_cost_watch set to a command, that command is run as "COMMAND PID SECONDS" to fill
#   the measured time instead of a sleep (say, a tracer attached to the program).
swap_log_library=$PWD/build/bench/libvelmora-swap-log.so
frame_cost_watch=""

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

frame_cost() {
  local seconds=$1 log="$work/swaps" program ticks0 xticks0 frames0 time0
  shift
  rm -f "$log"
  LD_PRELOAD="$swap_log_library" VELMORA_SWAP_LOG="$log" "$@" >/dev/null 2>&1 &
  program=$!
  for _ in $(seq 100); do [ -s "$log" ] && break; sleep 0.1; done
  if [ ! -s "$log" ]; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    return 1
  fi
  sleep 0.5
  ticks0=$(cpu_ticks "$program") xticks0=$(cpu_ticks "$server") frames0=$(wc -l <"$log") time0=$(date +%s.%N)
  if [ -n "$frame_cost_watch" ]; then $frame_cost_watch "$program" "$seconds"; else sleep "$seconds"; fi
  local ticks1 xticks1 frames1 time1 resident
  ticks1=$(cpu_ticks "$program") xticks1=$(cpu_ticks "$server") frames1=$(wc -l <"$log") time1=$(date +%s.%N)
  resident=$(awk '/VmRSS/ { print $2 / 1024 }' "/proc/$program/status")
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  awk -v t0="$time0" -v t1="$time1" -v f0="$frames0" -v f1="$frames1" -v cpu=$((ticks1 - ticks0)) \
    -v xcpu=$((xticks1 - xticks0)) -v hz="$(getconf CLK_TCK)" -v rss="$resident" '
    BEGIN {
      frames = f1 - f0
      printf "frames %d\nfps %.2f\n", frames, frames / (t1 - t0)
      if (frames > 0) printf "cpu %.2f\nxcpu %.2f\n", cpu * 1000 / hz / frames, (cpu + xcpu) * 1000 / hz / frames
      printf "rss %.1f\n", rss
    }'
}
