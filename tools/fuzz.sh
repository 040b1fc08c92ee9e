#!/usr/bin/env bash
# Fuzzes one model reader for SECONDS (default 600) in a clang build of its own (build-fuzz/, with
# AddressSanitizer and UBSan), starting from the reader's corpus kept in tests/fuzz/corpus/READER/,
# the project's own fixtures and earlier findings. Afterwards what the run found that reaches
# anything new is merged into the kept corpus (libFuzzer's -merge=1; the inputs kept so far stay,
# so the corpus grows without churn), the run's executions are appended to
# tests/fuzz/executions.log and the totals per reader are printed. With --minimise first, the kept
# corpus is also minimised from scratch (every input may be replaced).
# A crash lands in build-fuzz/fuzz-READER/crashes/ and the status is non-zero: copy the file into
# tests/fuzz/findings/READER/, where the replay test (fuzz_replay_tests) keeps it as a regression case.
# Usage: tools/fuzz.sh [--minimise] smd|3ds [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
minimise=0
if [ "${1:-}" = --minimise ]; then minimise=1; shift; fi
reader=${1:-}
seconds=${2:-600}
case "$reader" in
  smd) fuzzer=smd_fuzz ;;
  3ds) fuzzer=fuzz_3ds ;;
  *) echo "usage: tools/fuzz.sh [--minimise] smd|3ds [SECONDS]" >&2; exit 2 ;;
esac

kept=tests/fuzz/corpus/$reader
findings=tests/fuzz/findings/$reader
work=build-fuzz/fuzz-$reader
log=tests/fuzz/executions.log

# Both readers may be fuzzed at once; they share one build tree.
mkdir -p build-fuzz
(
  flock 9
  cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined" -DVELMORA_BUILD_FUZZERS=ON \
    -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build build-fuzz --target "$fuzzer" write_seeds_3ds -j2 >/dev/null
) 9>build-fuzz/.build-lock

rm -rf "$work/seeds" "$work/merged"
mkdir -p "$kept" "$work/grown" "$work/seeds" "$work/merged" "$work/crashes"
if [ "$reader" = smd ]; then
  cp tests/formats/smd/fixtures/*.smd "$work/seeds/"
else
  build-fuzz/tests/fuzz/write_seeds_3ds "$work/seeds"
fi
inputs=("$work/grown" "$kept" "$work/seeds")
if [ -d "$findings" ]; then inputs+=("$findings"); fi

status=0
"build-fuzz/tests/fuzz/$fuzzer" "${inputs[@]}" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$work/crashes/" -print_final_stats=1 >"$work/run.log" 2>&1 || status=$?
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/run.log" | tail -n 1)
crashes=$(grep -cE 'Test unit written to .*/(crash|timeout|oom|leak)-' "$work/run.log" || true)

# Inputs that reach something the kept corpus does not are added to it; with --minimise the kept
# corpus is rebuilt as the smallest set that covers what it, the run and the fixtures cover.
if [ "$minimise" = 1 ]; then merge=("$work/merged" "$kept"); else merge=("$kept"); fi
if "build-fuzz/tests/fuzz/$fuzzer" -merge=1 "${merge[@]}" "$work/grown" "$work/seeds" -max_len=65536 \
  -timeout=10 -rss_limit_mb=2048 >"$work/merge.log" 2>&1; then
  if [ "$minimise" = 1 ]; then
    find "$kept" -type f -delete
    cp "$work/merged"/* "$kept/"
  fi
  rm -rf "${work:?}/grown"/*
else
  echo "fuzz $reader: merging into the kept corpus failed, $kept left as it was; see $work/merge.log" >&2
fi

printf '%s %s %s %s %s\n' "$(date -u +%Y-%m-%dT%H:%M:%SZ)" "$reader" "$seconds" "${executions:-0}" "$crashes" >>"$log"
echo "fuzz $reader: ${executions:-0} executions in ${seconds} s, $crashes crash(es), $(ls "$kept" | wc -l) inputs kept in $kept"
awk '!/^#/ { runs[$2]++; total[$2] += $4; found[$2] += $5 }
     END { for (r in total) printf "  %s: %d executions in %d runs, %d crash(es), all told\n", r, total[r], runs[r], found[r] }' "$log"
if [ "$status" -ne 0 ]; then
  echo "fuzz $reader: the fuzzer stopped with status $status; see $work/run.log and $work/crashes/" >&2
  tail -n 30 "$work/run.log" >&2
fi
exit "$status"
