#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UBSan into build-sanitize/ and runs
# every test there but the end-to-end ones (those drive real X servers, window managers and
# XScreenSaver, and the unit and sweep tests already reach the code they run). Any sanitizer
# report fails the test that caused it. Needs what tools/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
# The build runs our generators under the sanitizers too. Leak reports stay off: the only leaks
# reported come from system libraries (fontconfig's caches, Mesa's driver, unloaded at exit, so its
# frames have no name to suppress); memory errors and undefined behaviour are what this pass is for.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# -O1 and line tables only: the sanitizers' usual optimisation, with file and line in every report,
# and a build that takes much less time than the full debug information would.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_TESTS=ON \
  -DVELMORA_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
cmake --build build-sanitize -j"$(nproc)"
cd build-sanitize
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure -j"$(nproc)" -LE end-to-end
else
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" -LE end-to-end
fi
