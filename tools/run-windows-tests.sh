#!/usr/bin/env bash
# Builds the Windows programs and runs their tests under Wine, in a Wine prefix of their own
# (build-windows/wine-prefix) and on a private Xvfb server when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-windows.sh
if [ -z "${DISPLAY:-}" ]; then
  VELMORA_PRIVATE_DISPLAY=1 exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash "$0" "$@"
fi

export WINEPREFIX="$PWD/build-windows/wine-prefix"
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and making a prefix would offer to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The server and the services Wine starts with a prefix are started here, detached from this
# script's output: started from inside the first test, they would inherit CTest's output pipe
# and CTest would wait for them until its time-out. A server left running for this prefix (a run
# that was killed) refuses to start a second one and serves instead.
mkdir -p "$WINEPREFIX"
(wineserver -p || true; wine cmd /c exit) </dev/null >/dev/null 2>&1
# Wine has no Arial or MS Sans Serif; the prefix stands in for them the fonts the Linux build
# uses for them (Liberation Sans, metric-compatible with Arial, and DejaVu Sans), so that both
# builds draw the same faces. GDI then reports the replaced names as installed.
for replacement in "Arial=Liberation Sans" "MS Sans Serif=DejaVu Sans"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${replacement%%=*}" /t REG_SZ \
    /d "${replacement#*=}" /f
done </dev/null >/dev/null 2>&1
# The private server runs no window manager, and Wine waits two seconds for one whenever it hides a
# window it leaves to the manager (every window the saver closes); windows Wine manages itself
# need no such wait. On a desktop the manager answers, and the windows are left to it.
if [ -n "${VELMORA_PRIVATE_DISPLAY:-}" ]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
else
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f
fi </dev/null >/dev/null 2>&1 || true
trap 'wineserver -k' EXIT
cd build-windows
ctest --output-on-failure -j"$(nproc)"
