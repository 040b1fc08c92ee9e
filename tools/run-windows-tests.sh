#!/usr/bin/env bash
# Builds the Windows programs and runs their tests under Wine: the cross-built suites through
# CTest, in a Wine prefix of their own (build-windows/wine-prefix), then the end-to-end tests of
# velmora.scr and velmora-setup.exe, a Linux program (build/tests/wine/wine_e2e_tests) that drives
# Wine, Xvfb and xdotool, in another prefix (build-windows/wine-e2e-prefix), and one of them in a
# plain prefix (build-windows/wine-plain-prefix) as `wineboot -i` makes it, without the fonts the
# other two stand in. The prefixes are made once and kept. A private Xvfb server serves CTest when
# there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-windows.sh
if [ -z "${DISPLAY:-}" ]; then
  VELMORA_PRIVATE_DISPLAY=1 exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash "$0" "$@"
fi

export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and making a prefix would offer to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Starts the server of the prefix WINEPREFIX and the services Wine starts with it (making the
# prefix the first time), detached from this script's output: started from inside the first
# test, they would inherit CTest's output pipe and CTest would wait for them until its time-out.
# A server left running for this prefix (a run that was killed) refuses to start a second one
# and serves instead. With "unmanaged", Wine manages the windows itself (below).
start_prefix() {
  mkdir -p "$WINEPREFIX"
  (wineserver -p || true; wine cmd /c exit) </dev/null >/dev/null 2>&1
  # Wine has no Arial or MS Sans Serif; the prefix stands in for them the fonts the Linux build
  # uses for them (Liberation Sans, metric-compatible with Arial, and DejaVu Sans), so that both
  # builds draw the same faces. GDI then reports the replaced names as installed.
  for replacement in "Arial=Liberation Sans" "MS Sans Serif=DejaVu Sans"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${replacement%%=*}" /t REG_SZ \
      /d "${replacement#*=}" /f
  done </dev/null >/dev/null 2>&1
  # A private server runs no window manager, and Wine waits two seconds for one whenever it hides
  # a window it leaves to the manager (every window the saver closes); windows Wine manages itself
  # need no such wait. On a desktop the manager answers, and the windows are left to it.
  if [ "${1:-}" = unmanaged ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
  else
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f
  fi </dev/null >/dev/null 2>&1 || true
}

# Stops the server of the prefix WINEPREFIX, if one runs, and waits until it has gone.
stop_prefix() {
  wineserver -k || true
  wineserver -w || true
}

export WINEPREFIX="$PWD/build-windows/wine-prefix"
start_prefix "${VELMORA_PRIVATE_DISPLAY:+unmanaged}"
# At the end, whichever prefix's server still runs goes (none may: then the status stays).
trap 'wineserver -k 2>/dev/null || true' EXIT
ctest_status=0
# The tests that show windows take turns (tests/CMakeLists.txt). Now and then Wine fails to start
# a test's process at all (no output, ended within milliseconds, passing when run again): a failed
# test gets one more run, and only a second failure counts.
(cd build-windows && ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2) || ctest_status=$?
stop_prefix

# The end-to-end tests give each test an X server of its own, with no window manager; they start
# the prefix's server on it and kill it after.
export WINEPREFIX="$PWD/build-windows/wine-e2e-prefix"
start_prefix unmanaged
stop_prefix
# What a new Wine user has: no font replacements, no settings.
plain_prefix="$PWD/build-windows/wine-plain-prefix"
if [ ! -f "$plain_prefix/system.reg" ]; then
  WINEPREFIX="$plain_prefix" wineboot -i </dev/null >/dev/null 2>&1
  WINEPREFIX="$plain_prefix" stop_prefix
fi
if [ ! -x build/tests/wine/wine_e2e_tests ]; then
  bash tools/install-deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=ON >/dev/null
fi
cmake --build build -j"$(nproc)" --target wine_e2e_tests
e2e_status=0
VELMORA_WINDOWS_BUILD="$PWD/build-windows" VELMORA_PLAIN_WINEPREFIX="$plain_prefix" build/tests/wine/wine_e2e_tests ||
  e2e_status=$?
if [ "$ctest_status" -ne 0 ] || [ "$e2e_status" -ne 0 ]; then
  echo "run-windows-tests: CTest ended with $ctest_status, the end-to-end tests with $e2e_status" >&2
  exit 1
fi
