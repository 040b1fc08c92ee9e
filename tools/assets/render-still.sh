#!/bin/sh
# Renders the still picture the preview and the dialog show: the scene at four times 152 x 112,
# averaged down. An empty settings folder gives the default text, and the clock is left out: a
# still would show the minute it was made, a wrong time ever after, and two builds would differ.
# Usage: render-still.sh VELMORA MAKE_ASSETS WORK_FOLDER OUTPUT.jpg
set -eu
velmora=$1 make_assets=$2 work=$3 output=$4
rm -rf "$work"
mkdir -p "$work/settings"
XDG_CONFIG_HOME="$work/settings" "$velmora" --snapshot "$work/still-frame.png" --size 608x448 --time 7.854 --clock ""
"$make_assets" --still "$work/still-frame.png" "$output"
