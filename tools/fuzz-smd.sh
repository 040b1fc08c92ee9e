#!/usr/bin/env bash
# Fuzzes the SMD reader for SECONDS (default 60) in a clang build of its own (build-fuzz/),
# seeded with the SMD fixtures and, when present, the shared corpus. Crashes land in
# build-fuzz/crashes/; each one found belongs in tests/formats/smd/fixtures/ as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVELMORA_BUILD_FUZZERS=ON -DVELMORA_SANITIZE=ON \
  -DVELMORA_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build build-fuzz -j2 --target smd_fuzz
seeds=build-fuzz/smd-seeds
mkdir -p "$seeds" build-fuzz/crashes
cp tests/formats/smd/fixtures/*.smd "$seeds"/
corpus="$(cmake -L -N build-fuzz | sed -n 's/^VELMORA_CORPUS_DIR:PATH=//p')/smd"
if [ -d "$corpus" ]; then cp "$corpus"/*.smd "$seeds"/; fi
build-fuzz/tests/fuzz/smd_fuzz -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -artifact_prefix=build-fuzz/crashes/ "$seeds"
