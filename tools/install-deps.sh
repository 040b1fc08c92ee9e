#!/usr/bin/env bash
# Installs the Debian packages Velmora needs. With --program: only what building and running the
# program needs. Without: also what the tests, the benchmarks (with their peers assimp, lib3ds and
# XScreenSaver's GL hacks) and the lint and fuzz tools need, as the README's test command and CI do.
# Idempotent: packages already present are left alone. Works as root or through sudo.
set -euo pipefail

program=(
  build-essential cmake pkg-config
  libgl1-mesa-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri
  libfltk1.3-dev libx11-dev
  libfontconfig-dev libfreetype-dev fonts-liberation2 fonts-dejavu-core
  libjpeg-dev libpng-dev libglib2.0-dev
)
development=(
  ccache git libgtest-dev libgmock-dev nlohmann-json3-dev libxfixes-dev mesa-utils locales
  xvfb xauth xdotool x11-utils openbox xscreensaver
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  libbenchmark-dev libassimp-dev lib3ds-dev xscreensaver-gl xscreensaver-gl-extra strace
  clang clang-tidy clang-format libclang-rt-14-dev
)

case "${1:-}" in
  --program) packages=("${program[@]}") ;;
  "") packages=("${program[@]}" "${development[@]}") ;;
  *) echo "usage: tools/install-deps.sh [--program]" >&2; exit 2 ;;
esac

exec bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
