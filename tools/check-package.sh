#!/usr/bin/env bash
# Proves the Debian package on a fresh Debian 12: makes it (cpack -G DEB), checks that it holds the
# same files as `cmake --install`, then in a fresh copy of a minimal debootstrap chroot installs it
# with apt, renders a frame with it, lets XScreenSaver start it by name, removes it with apt and
# checks that nothing of it is left.
# Usage (as root): tools/check-package.sh [BUILD_DIR] [CHROOT_DIR]
# The base chroot (CHROOT_DIR/base) is made once from the machine's own Debian mirror and kept;
# every check works in a fresh copy of it (CHROOT_DIR/run).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
chroots=${2:-/var/tmp/velmora-package-check}
say() { echo "check-package: $*"; }
fail() { echo "check-package: FAILED: $*" >&2; exit 1; }

# --- the package and its files
say "making the package"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || fail "cpack, see $build/cpack.log"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/velmora_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"
say "made $(basename "$deb")"
if dpkg-deb -f "$deb" Depends | grep -q -- '-dev\b'; then fail "a development package among the dependencies"; fi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage/installed" cmake --install "$build" --prefix /usr >/dev/null
mkdir "$stage/unpacked" && dpkg-deb -x "$deb" "$stage/unpacked"
diff <(cd "$stage/installed" && find . | sort) <(cd "$stage/unpacked" && find . | sort) ||
  fail "the package and cmake --install hold different files"
say "the package holds the same files as cmake --install"

# --- a fresh machine
base=$chroots/base
run=$chroots/run
source tools/minimal-chroot.sh
make_minimal_chroot "$base" || fail "making the base system"
say "copying the base system into $run"
rm -rf "$run"
cp -a "$base" "$run"
mount_chroot "$run"
trap 'unmount_chroot "$run"; rm -rf "$stage"' EXIT
cp "$deb" "$run/tmp/"
cp tools/package-in-chroot.sh "$run/tmp/"

chroot "$run" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  bash /tmp/package-in-chroot.sh "$(basename "$deb")"
say "passed in $run"
