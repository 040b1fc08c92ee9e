#!/usr/bin/env bash
# Times 3DS reading (Velmora's import, its raw records, lib3ds, assimp) on every corpus file
# and a generated 131,072-face file, then measures each reader's peak memory per file in a process
# of its own. Builds the benchmarks into build/ (-DVELMORA_BUILD_BENCHMARKS=ON). The corpus is
# $VELMORA_CORPUS_DIR, else the folder build/ was configured with; without it only the generated
# file is timed, and the benchmark says so.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DVELMORA_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build --target import_3ds_bench peak_memory_3ds -j2 >/dev/null
corpus=${VELMORA_CORPUS_DIR:-$(cmake -L -N build | sed -n 's/^VELMORA_CORPUS_DIR:PATH=//p')}
build/bench/import_3ds_bench --benchmark_min_time=0.5 "$@"
for file in $(build/bench/import_3ds_bench --benchmark_list_tests | sed -n 's|^velmora_import/||p'); do
  path=""
  for candidate in "${TMPDIR:-/tmp}/$file" "$corpus/3ds/$file"; do
    if [ -f "$candidate" ]; then path=$candidate; break; fi
  done
  if [ -z "$path" ]; then
    echo "bench-3ds: $file is neither in ${TMPDIR:-/tmp} nor in $corpus/3ds" >&2
    exit 1
  fi
  for reader in velmora lib3ds assimp; do build/bench/peak_memory_3ds "$reader" "$path"; done
done
