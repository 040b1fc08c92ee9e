#!/usr/bin/env bash
# Installs what is missing, then configures and builds Velmora into build/: the program, its tests
# and the benchmarks; with --program, the program alone, from the program's packages alone.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  --program) install=(--program); parts=(-DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF) ;;
  "") install=(); parts=(-DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=ON) ;;
  *) echo "usage: tools/build.sh [--program]" >&2; exit 2 ;;
esac
bash tools/install-deps.sh "${install[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${parts[@]}" >/dev/null
cmake --build build -j"$(nproc)"
