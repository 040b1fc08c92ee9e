#!/usr/bin/env bash
# Times 3DS reading (Velmora's import, its raw records, lib3ds, assimp) on the largest corpus files
# and a generated 131,072-face file, then measures each reader's peak memory per file in a process
# of its own. Needs a build with benchmarks (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target import_3ds_bench peak_memory_3ds -j2 >/dev/null
build/bench/import_3ds_bench --benchmark_min_time=0.5 "$@"
for file in $(build/bench/import_3ds_bench --benchmark_list_tests | sed -n 's|^velmora_import/||p'); do
  path=$(ls "${TMPDIR:-/tmp}/$file" ../shared/corpus/3ds/"$file" 2>/dev/null | head -n 1)
  for reader in velmora lib3ds assimp; do build/bench/peak_memory_3ds "$reader" "$path"; done
done
