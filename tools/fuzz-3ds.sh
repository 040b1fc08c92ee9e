#!/usr/bin/env bash
# Builds the 3DS fuzz target with clang, AddressSanitizer and UBSan into build-fuzz/, seeds it with
# the test fixtures and the shared corpus's 3DS files (when present), and fuzzes for SECONDS
# (default 600). Crashes land in build-fuzz/fuzz-3ds/crashes/; turn each into a test fixture.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
corpus_dir="${VELMORA_CORPUS_DIR:-$PWD/../shared/corpus}"
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined" -DVELMORA_BUILD_FUZZERS=ON -DVELMORA_SANITIZE=ON \
  -DVELMORA_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_3ds write_seeds_3ds -j2
work=build-fuzz/fuzz-3ds
mkdir -p "$work/corpus" "$work/seeds" "$work/crashes"
build-fuzz/tests/fuzz/write_seeds_3ds "$work/seeds"
if [ -d "$corpus_dir/3ds" ]; then cp "$corpus_dir"/3ds/*.3ds "$work/seeds/"; fi
build-fuzz/tests/fuzz/fuzz_3ds "$work/corpus" "$work/seeds" -max_total_time="$seconds" -max_len=65536 \
  -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/crashes/" -print_final_stats=1
