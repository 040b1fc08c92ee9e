# Sourced by the timing scripts: times one start of a GL program, with bench/FirstSwap.cpp
# preloaded to end it where the start is over. Needs $work, a scratch folder (tools/private-xvfb.sh
# makes one), and a build of the preload in build/ ($first_swap_library).
# Usage: start_ms first|picture COMMAND...
#   prints the milliseconds from just before COMMAND is started to its first presented frame
#   (first) or to its first presented frame that is not all one colour (picture); prints nothing
#   and fails when the program presented no such frame within 60 s.
# last_start_variants
#   prints how many shader variants Mesa's CPU renderer made ready (compiled or taken from its
#   shader cache) in the last start_ms run before the frame it ended at.
first_swap_library=$PWD/build/bench/libvelmora-first-swap.so

start_ms() {
  local metric=$1 start
  shift
  rm -f "$work/first-swap"
  start=$(date +%s.%N)
  VELMORA_FIRST_SWAP_FILE="$work/first-swap" VELMORA_FIRST_SWAP_PICTURE=$([ "$metric" = picture ] && echo 1 || echo 0) \
    LD_PRELOAD="$first_swap_library" timeout 60 "$@" >/dev/null 2>&1 || true
  [ -s "$work/first-swap" ] || return 1
  awk -v start="$start" '{ printf "%.1f\n", ($1 - start) * 1000 }' "$work/first-swap"
}

last_start_variants() { awk '{ print $2 }' "$work/first-swap"; }
