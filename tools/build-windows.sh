#!/usr/bin/env bash
# Installs what is missing, then cross-builds the Windows programs and their tests into
# build-windows/, beside the Linux build. The model files and pictures velmora.scr ships are made
# by host programs in the Linux build (build/) first, the still picture by the Linux program
# itself: both systems ship the same bytes, and no generator runs under Wine. A build/ that is
# already configured keeps its settings; otherwise it is configured for the program alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-windows-deps.sh
bash tools/install-deps.sh --program
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCHMARKS=OFF \
    >/dev/null
fi
cmake --build build -j"$(nproc)" --target velmora velmora_still_picture velmora_program_files velmora_windows_icon
# Optimised as on Linux, without debug information: nothing here reads it (the installer ships a
# stripped copy), and linking it into every test program was most of the build's time.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVELMORA_HOST_BUILD_DIR="$PWD/build" --no-warn-unused-cli >/dev/null
cmake --build build-windows -j"$(nproc)"
