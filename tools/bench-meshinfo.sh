#!/usr/bin/env bash
# Times whole processes that read one model file: velmora-meshinfo against the peers that read
# the same file, a load-only lib3ds program (bench/Lib3dsLoad.cpp) for 3DS files and assimp's
# `assimp info FILE -r -s` (a raw import; package assimp-utils, left out when not installed), on every
# corpus file that Velmora and at least one peer read. Each program runs RUNS times (default 21)
# in turns; the table shows medians in milliseconds, from before the start to the end of the
# process, and Velmora's ratio to the fastest peer. The corpus is $VELMORA_CORPUS_DIR, else the
# folder build/ was configured with.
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

velmora() { build/velmora-meshinfo "$1"; }
lib3ds() { case "$1" in *.3ds) build/bench/lib3ds-load "$1" ;; *) return 1 ;; esac; }
assimp_info() { command -v assimp >/dev/null && assimp info "$1" -r -s; }
programs=(velmora lib3ds assimp_info)

# One run's wall time in milliseconds; the clock is read by the shell itself, not by a process.
run_ms() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf 'medians of %d runs per program, milliseconds per whole process\n\n' "$runs"
printf '%-58s %9s %9s %9s %9s %8s\n' file bytes velmora lib3ds assimp ratio
for file in "$corpus"/3ds/*.3ds "$corpus"/smd/*.smd; do
  velmora "$file" >/dev/null 2>&1 || continue
  readers=()
  for program in "${programs[@]}"; do
    if "$program" "$file" >/dev/null 2>&1; then readers+=("$program"); fi
  done
  [ "${#readers[@]}" -gt 1 ] || continue
  declare -A times=()
  for ((round = 0; round < runs; round++)); do
    # Turns rotate from round to round, so that no program always runs after the same one.
    for ((i = 0; i < ${#readers[@]}; i++)); do
      program=${readers[(i + round) % ${#readers[@]}]}
      times[$program]+="$(run_ms "$program" "$file") "
    done
  done
  row=()
  fastest_peer=""
  for program in "${programs[@]}"; do
    if [ -n "${times[$program]:-}" ]; then
      value=$(tr ' ' '\n' <<<"${times[$program]}" | sed '/^$/d' | median)
      row+=("$value")
      if [ "$program" != velmora ] && { [ -z "$fastest_peer" ] || awk -v a="$value" -v b="$fastest_peer" 'BEGIN { exit !(a < b) }'; }; then
        fastest_peer=$value
      fi
    else
      row+=("-")
    fi
  done
  ratio=$(awk -v v="${row[0]}" -v p="$fastest_peer" 'BEGIN { printf "%.2fx", v / p }')
  printf '%-58s %9d %9s %9s %9s %8s\n' "$(basename "$file")" "$(stat -c %s "$file")" "${row[@]}" "$ratio"
  unset times
done
