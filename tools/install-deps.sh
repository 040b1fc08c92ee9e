#!/usr/bin/env bash
# Installs every Debian package Velmora needs to build, run and test.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev libassimp-dev
  libgl1-mesa-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri mesa-utils
  libfltk1.3-dev libx11-dev
  libfontconfig-dev libfreetype-dev fonts-liberation2 fonts-dejavu-core
  libjpeg-dev libpng-dev libglib2.0-dev libxfixes-dev
  nlohmann-json3-dev lib3ds-dev
  locales
  xvfb xauth xdotool x11-utils openbox xscreensaver
)

exec bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
