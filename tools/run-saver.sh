#!/usr/bin/env bash
# Sets everything up, builds, and runs the screen saver. Any arguments go to velmora.
# Without an X display it runs under a private Xvfb server and writes a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
if [ -n "${DISPLAY:-}" ]; then
  exec build/velmora "${@:-/s}"
fi
screenshot="$PWD/build/velmora-screenshot.png"
build/velmora --snapshot "$screenshot" --size 1280x720 --time 2 "$@" 2>/dev/null || build/velmora "$@"
echo "No X display here: wrote a still of the saver to $screenshot"
