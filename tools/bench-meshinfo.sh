#!/usr/bin/env bash
# Times whole processes that read one model file: velmora-meshinfo against the peers that read
# the same file, a load-only lib3ds program (bench/Lib3dsLoad.cpp) for 3DS files and assimp's
# `assimp info FILE -r -s` (a raw import; package assimp-utils, left out when not installed), on every
# corpus file that Velmora and at least one peer read. Each program runs RUNS times (default 21)
# in turns; the table shows medians in milliseconds and Velmora's ratio to the fastest peer, for
# two measures: wall time from before the start to the end of the process, as the shell sees it
# (it includes the shell's fork and the exec, which no program can shorten: an empty static
# program takes most of a small file's time), and, where `perf stat` can count it, the process's
# own CPU time (task-clock: user and system work from the exec to the exit), which other
# programs running at the same time disturb far less. The corpus is $VELMORA_CORPUS_DIR, else the
# folder build/ was configured with; $VELMORA_MESHINFO times another build of the tool (an older
# one, to compare) in place of build/velmora-meshinfo.
#   tools/bench-meshinfo.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
cmake -S . -B build -DVELMORA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build --target velmora-meshinfo lib3ds-load -j2 >/dev/null
corpus=${VELMORA_CORPUS_DIR:-$(cmake -L -N build | sed -n 's/^VELMORA_CORPUS_DIR:PATH=//p')}
if [ ! -d "$corpus" ]; then
  echo "bench-meshinfo: no corpus in $corpus (set VELMORA_CORPUS_DIR)" >&2
  exit 1
fi

# The command line of each program for a file; none when the program does not take the file.
command_of() {
  case "$1" in
    velmora) command=("${VELMORA_MESHINFO:-build/velmora-meshinfo}" "$2") ;;
    lib3ds) case "$2" in *.3ds) command=(build/bench/lib3ds-load "$2") ;; *) return 1 ;; esac ;;
    assimp_info) command -v assimp >/dev/null || return 1; command=(assimp info "$2" -r -s) ;;
  esac
}
reads() { command_of "$1" "$2" && "${command[@]}" >/dev/null 2>&1; }
programs=(velmora lib3ds assimp_info)

# One run's wall time in milliseconds; the clock is read by the shell itself, not by a process.
run_ms() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}

# One run's task clock in milliseconds, as perf counts it for the process and its children.
perf_out=$(mktemp)
trap 'rm -f "$perf_out"' EXIT
cpu_ms() {
  perf stat -x, -e task-clock -o "$perf_out" -- "$@" >/dev/null 2>&1 || true
  awk -F, '$3 == "task-clock" { printf "%.3f\n", $1 }' "$perf_out"
}
measures=(run_ms)
if perf stat -x, -e task-clock -o "$perf_out" -- true 2>/dev/null && grep -q task-clock "$perf_out"; then
  measures+=(cpu_ms)
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The medians of one measure for the file, then Velmora's ratio to the fastest peer.
row_of() {
  local measure=$1 program value fastest_peer=""
  for program in "${programs[@]}"; do
    if [ -n "${times[$measure.$program]:-}" ]; then
      value=$(tr ' ' '\n' <<<"${times[$measure.$program]}" | sed '/^$/d' | median)
      printf ' %9s' "$value"
      if [ "$program" != velmora ] && { [ -z "$fastest_peer" ] || awk -v a="$value" -v b="$fastest_peer" 'BEGIN { exit !(a < b) }'; }; then
        fastest_peer=$value
      fi
    else
      printf ' %9s' -
    fi
  done
  value=$(tr ' ' '\n' <<<"${times[$measure.velmora]}" | sed '/^$/d' | median)
  awk -v v="$value" -v p="$fastest_peer" 'BEGIN { printf " %8.2fx", v / p }'
}

printf 'medians of %d runs per program, milliseconds per whole process\n\n' "$runs"
printf '%-58s %9s | %-47s' "" "" "wall time (shell)"
[ "${#measures[@]}" -gt 1 ] && printf ' | %s' "CPU time (task-clock)"
printf '\n%-58s %9s' file bytes
for measure in "${measures[@]}"; do printf ' | %9s %9s %9s %9s' velmora lib3ds assimp ratio; done
printf '\n'
for file in "$corpus"/3ds/*.3ds "$corpus"/smd/*.smd; do
  reads velmora "$file" || continue
  readers=()
  for program in "${programs[@]}"; do
    if reads "$program" "$file"; then readers+=("$program"); fi
  done
  [ "${#readers[@]}" -gt 1 ] || continue
  declare -A times=()
  for ((round = 0; round < runs; round++)); do
    # Turns rotate from round to round, so that no program always runs after the same one.
    for ((i = 0; i < ${#readers[@]}; i++)); do
      program=${readers[(i + round) % ${#readers[@]}]}
      command_of "$program" "$file"
      for measure in "${measures[@]}"; do times[$measure.$program]+="$("$measure" "${command[@]}") "; done
    done
  done
  printf '%-58s %9d' "$(basename "$file")" "$(stat -L -c %s "$file")"
  for measure in "${measures[@]}"; do printf ' |'; row_of "$measure"; done
  printf '\n'
  unset times
done
