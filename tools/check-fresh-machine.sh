#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12 system: a minimal debootstrap chroot that
# gets a clean copy of the committed tree and runs both commands in it, as root, with no display.
# Usage (as root): tools/check-fresh-machine.sh [CHROOT_DIR]
# An existing CHROOT_DIR is reused as it was first made; delete it to start from nothing.
# The Debian mirror is the one this host's apt already uses for bookworm's main archive.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-/var/tmp/velmora-fresh-debian}
source tools/minimal-chroot.sh

make_minimal_chroot "$root" || { echo "check-fresh-machine: no chroot" >&2; exit 1; }
mount_chroot "$root"
trap 'unmount_chroot "$root"' EXIT

rm -rf "$root/velmora"
git archive --format=tar --prefix=velmora/ HEAD | tar -x -C "$root"

chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root bash -c '
  set -e
  cd /velmora
  bash tools/run-tests.sh
  bash tools/run-saver.sh
'
echo "fresh-machine check passed in $root"
