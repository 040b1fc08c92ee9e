#!/usr/bin/env bash
# Installs what is missing, then cross-builds the Windows programs and their tests into
# build-windows/, beside the Linux build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-windows-deps.sh
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo --no-warn-unused-cli >/dev/null
cmake --build build-windows -j"$(nproc)"
