#!/usr/bin/env bash
# Installs the Debian packages that cross-build Velmora for 64-bit Windows and run its tests
# under Wine: the MinGW-w64 compiler (the POSIX thread model, which std::thread needs), Wine,
# NSIS for the installer, GoogleTest's sources for a cross-built test library, and Xvfb and
# xdotool for the end-to-end tests.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 nsis googletest
  xvfb xauth xdotool ccache
)

exec bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
