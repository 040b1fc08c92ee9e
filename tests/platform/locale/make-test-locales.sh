#!/usr/bin/env bash
# Compiles the locales the time-separator tests ask for into a folder of the build tree, so that
# they need neither root nor locale-gen: the tests find them through LOCPATH. A locale whose source
# is missing (the Debian package "locales" is not installed) is left out with a note; its test
# case then skips.
set -u
folder=$1
shift
mkdir -p "$folder"
for name in "$@"; do
  compiled=$folder/$name.UTF-8
  [ -f "$compiled/LC_TIME" ] && continue
  # localedef also fails on mere warnings, so what counts is whether the locale was written.
  localedef -i "$name" -f UTF-8 "$compiled" 2>/dev/null
  [ -f "$compiled/LC_TIME" ] || echo "make-test-locales: cannot compile $name (is the package \"locales\" installed?)" >&2
done
exit 0
