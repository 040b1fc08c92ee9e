#!/bin/sh
# Renders the still twice with a clock second between the two, then compares the bytes.
# Usage: still-is-reproducible.sh RENDER_STILL VELMORA MAKE_ASSETS WORK_FOLDER
set -eu
render=$1 velmora=$2 make_assets=$3 work=$4
mkdir -p "$work"
sh "$render" "$velmora" "$make_assets" "$work/first" "$work/first.jpg"
sleep 1.1
sh "$render" "$velmora" "$make_assets" "$work/second" "$work/second.jpg"
if ! cmp "$work/first.jpg" "$work/second.jpg"; then
  echo "two renders of the still differ: $work/first.jpg $work/second.jpg" >&2
  exit 1
fi
