#!/usr/bin/env bash
# Sets everything up, builds, and runs the screen saver. Any arguments go to velmora.
# Without an X display it renders one frame of the full-screen scene offscreen (EGL, no X server
# needed) and says where the picture is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh --program
if [ -n "${DISPLAY:-}" ]; then
  exec build/velmora "${@:-/s}"
fi
screenshot="$PWD/build/velmora-screenshot.png"
# At 7.854 s the rig faces the flag squarely and the sun stands high.
build/velmora --snapshot "$screenshot" --size 1280x720 --time 7.854 "$@"
echo "No X display here: wrote a still of the saver to $screenshot"
