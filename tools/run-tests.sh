#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the Linux suite, then the Windows suite under
# Wine (tools/run-windows-tests.sh). Tests that need an X display get a private Xvfb server; the
# rest render offscreen through EGL. Both suites run even when the first fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
linux_status=0
if [ -n "${DISPLAY:-}" ]; then
  (cd build && ctest --output-on-failure -j"$(nproc)") || linux_status=$?
else
  (cd build && xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
    ctest --output-on-failure -j"$(nproc)") || linux_status=$?
fi
windows_status=0
bash tools/run-windows-tests.sh || windows_status=$?
if [ "$linux_status" -ne 0 ] || [ "$windows_status" -ne 0 ]; then
  echo "run-tests: the Linux suite ended with $linux_status, the Windows suite with $windows_status" >&2
  exit 1
fi
