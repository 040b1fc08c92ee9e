#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12 system: a minimal debootstrap chroot that
# gets a clean copy of the committed tree and runs both commands in it, as root, with no display.
# Usage (as root): tools/check-fresh-machine.sh [CHROOT_DIR]
# An existing CHROOT_DIR is reused as it was first made; delete it to start from nothing.
# The Debian mirror is the one this host's apt already uses for bookworm's main archive.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-/var/tmp/velmora-fresh-debian}

host_mirror() {
  apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Codename: bookworm' 'Release: bookworm' \
    'Component: main' 'Identifier: Packages' | head -n 1
}

if [ ! -x "$root/bin/bash" ]; then
  mirror=$(host_mirror)
  if [ -z "$mirror" ]; then
    echo "check-fresh-machine: this host's apt configuration has no bookworm main archive to take the mirror from" >&2
    echo "  (add one to /etc/apt/sources.list.d/ and run apt-get update)" >&2
    exit 1
  fi
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
  debootstrap --variant=minbase bookworm "$root" "$mirror"
  cp "$root/etc/apt/sources.list" "$root/etc/apt/sources.list.orig" 2>/dev/null || true
fi

mount_once() { mountpoint -q "$root/$2" || mount "$1" "$root/$2" "${@:3}"; }
mount_once proc proc -t proc
mount_once /dev dev --bind
mount_once /dev/pts dev/pts --bind
trap 'umount "$root/dev/pts" "$root/dev" "$root/proc" 2>/dev/null || true' EXIT
cp /etc/resolv.conf "$root/etc/resolv.conf"

rm -rf "$root/velmora"
git archive --format=tar --prefix=velmora/ HEAD | tar -x -C "$root"

chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root bash -c '
  set -e
  cd /velmora
  bash tools/run-tests.sh
  bash tools/run-saver.sh
'
echo "fresh-machine check passed in $root"
