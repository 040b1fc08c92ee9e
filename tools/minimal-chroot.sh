# Sourced by the scripts that prove Velmora on a fresh Debian 12: a minimal debootstrap chroot made
# from the Debian mirror this machine's apt already uses, and the mounts a run inside needs.
# Usage: source tools/minimal-chroot.sh; make_minimal_chroot DIR; mount_chroot DIR; ...;
#        unmount_chroot DIR

# The mirror of this machine's bookworm main archive, as apt knows it.
host_debian_mirror() {
  apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Codename: bookworm' 'Release: bookworm' \
    'Component: main' 'Identifier: Packages' | head -n 1
}

# Makes DIR a minimal bookworm system, unless it already is one.
make_minimal_chroot() {
  [ -x "$1/bin/bash" ] && return 0
  local mirror
  mirror=$(host_debian_mirror)
  if [ -z "$mirror" ]; then
    echo "this machine's apt configuration has no bookworm main archive to take the mirror from" >&2
    echo "  (add one to /etc/apt/sources.list.d/ and run apt-get update)" >&2
    return 1
  fi
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
  debootstrap --variant=minbase bookworm "$1" "$mirror"
}

# proc, dev and dev/pts inside DIR (each once), and the machine's name service.
mount_chroot() {
  local target
  for target in proc dev dev/pts; do
    mountpoint -q "$1/$target" && continue
    case "$target" in
      proc) mount -t proc proc "$1/proc" ;;
      *) mount --bind "/$target" "$1/$target" ;;
    esac
  done
  cp /etc/resolv.conf "$1/etc/resolv.conf"
}

unmount_chroot() {
  umount "$1/dev/pts" "$1/dev" "$1/proc" 2>/dev/null || true
}
