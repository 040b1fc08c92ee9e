#!/usr/bin/env bash
# The part of check-package.sh that runs inside the fresh chroot, as root, with no display.
# Usage: package-in-chroot.sh velmora_<version>_<arch>.deb (the file lies in /tmp)
set -euo pipefail
deb=$1
export DEBIAN_FRONTEND=noninteractive
say() { echo "check-package (chroot): $*"; }
fail() { echo "check-package (chroot): FAILED: $*" >&2; exit 1; }
# Every path of ours on the machine, outside the scratch folders.
ours() { find / -xdev \( -path /proc -o -path /tmp -o -path /var/lib/apt/lists \) -prune -o -name '*velmora*' -print; }

apt-get update -q >/dev/null
[ -z "$(ours)" ] || fail "velmora files before installing: $(ours)"

say "apt install ./$deb"
cd /tmp
apt install -y -q "./$deb" >/tmp/apt-install.log 2>&1 || { cat /tmp/apt-install.log; fail "apt install"; }
[ "$(readlink -f /usr/libexec/xscreensaver/velmora)" = /usr/libexec/velmora/velmora ] || fail "the hosts' link"

say "a frame rendered offscreen by the installed program"
# Its settings folder goes to the scratch folder: a user's settings are no part of the package.
XDG_CONFIG_HOME=/tmp/snapshot-config /usr/libexec/xscreensaver/velmora --snapshot /tmp/frame.png --size 320x180 \
  2>/tmp/snapshot.log ||
  { cat /tmp/snapshot.log; fail "the installed program could not render"; }
[ ! -s /tmp/snapshot.log ] || { cat /tmp/snapshot.log; fail "the installed program complained"; }

say "XScreenSaver starts the saver by its name"
apt-get install -y -q --no-install-recommends xvfb xauth procps >/tmp/apt-xvfb.log 2>&1 ||
  { cat /tmp/apt-xvfb.log; fail "installing Xvfb"; }
# XScreenSaver starts no screen savers for root.
home=/tmp/saver-home
mkdir -p "$home"
printf 'timeout:\t0:30:00\nlock:\tFalse\nsplash:\tFalse\nfade:\tFalse\nunfade:\tFalse\ndpmsEnabled:\tFalse\nmode:\tone\nselected:\t0\nprograms:\t"Velmora"\tvelmora --root\\n\n' >"$home/.xscreensaver"
chown -R nobody:nogroup "$home"
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$home" DISPLAY=:7)
Xvfb :7 -screen 0 640x480x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
xvfb=$!
sleep 2
"${as_nobody[@]}" xscreensaver -no-splash -verbose >/tmp/xscreensaver.log 2>&1 &
daemon=$!
# The proc file system shows the whole machine's processes: ours is the one inside this root.
saver_in_chroot() {
  for pid in $(pgrep -x velmora || true); do
    [ "$(readlink "/proc/$pid/root")" = / ] && [ "$(readlink "/proc/$pid/exe")" = /usr/libexec/velmora/velmora ] && echo "$pid"
  done
  return 0
}
stop() { kill "$daemon" "$xvfb" 2>/dev/null || true; wait "$daemon" "$xvfb" 2>/dev/null || true; }
started=""
for _ in $(seq 30); do
  "${as_nobody[@]}" xscreensaver-command -activate >/dev/null 2>&1 || true
  started=$(saver_in_chroot | head -1)
  [ -n "$started" ] && break
  sleep 1
done
[ -n "$started" ] || { cat /tmp/xscreensaver.log; stop; fail "XScreenSaver did not start velmora"; }
say "velmora runs as $(readlink "/proc/$started/exe"), started as: $(tr '\0' ' ' <"/proc/$started/cmdline")"
sleep 2
kill -0 "$started" 2>/dev/null || { cat /tmp/xscreensaver.log; stop; fail "the saver ended on its own"; }
if grep -E "File not found|velmora: " /tmp/xscreensaver.log; then stop; fail "the saver complained"; fi
# XScreenSaver ends its screen saver when it ends itself.
stop
for _ in $(seq 10); do kill -0 "$started" 2>/dev/null || break; sleep 0.5; done
kill -0 "$started" 2>/dev/null && fail "the saver outlived XScreenSaver"

say "apt remove velmora"
apt remove -y -q velmora >/tmp/apt-remove.log 2>&1 || { cat /tmp/apt-remove.log; fail "apt remove"; }
status=$(dpkg-query -W -f='${db:Status-Status}' velmora 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "dpkg still keeps velmora as $status"
[ -z "$(ours)" ] || fail "left after removing: $(ours)"
say "nothing of velmora is left"
