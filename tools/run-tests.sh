#!/usr/bin/env bash
# Sets everything up, builds, and runs every test. Tests that need an X display get a private
# Xvfb server; the rest render offscreen through EGL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
cd build
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure -j"$(nproc)"
else
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)"
fi
