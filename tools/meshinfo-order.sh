#!/usr/bin/env bash
# Writes tools/meshinfo/StartupOrder.txt: the functions a run of velmora-meshinfo executes, found
# with callgrind on model files (by default a few small and mid-sized corpus files of each
# format, and one --validate run). Where the linker can order symbols (lld), the build places
# these functions side by side, so that a run faults in a few pages of code instead of one page
# per function scattered over two megabytes: each fault costs a short process as much as
# tens of thousands of instructions. Run it again when the tool's code paths change much; a stale
# list only places fewer of the functions together.
#   tools/meshinfo-order.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target velmora-meshinfo -j2 >/dev/null
corpus=${VELMORA_CORPUS_DIR:-$(cmake -L -N build | sed -n 's/^VELMORA_CORPUS_DIR:PATH=//p')}
files=("$@")
if [ "${#files[@]}" -eq 0 ]; then
  for name in 3ds/playerom__3dsobjects__cube.3ds 3ds/assimp__models-nonbsd__3DS__jeep1.3ds \
      3ds/blitz3d__makbot__mak_robotic.3ds smd/bst__Cube_Armature__Cube.smd \
      smd/assimp__SMD__holy_grailref.smd smd/corange__pirate__pirate.smd; do
    if [ ! -f "$corpus/$name" ]; then
      echo "meshinfo-order: $corpus/$name is missing (set VELMORA_CORPUS_DIR or name files)" >&2
      exit 1
    fi
    files+=("$corpus/$name")
  done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run=0
for file in "${files[@]}"; do
  for mode in "" --validate; do
    [ -n "$mode" ] && [ "$file" != "${files[0]}" ] && continue
    run=$((run + 1))
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/$run.out" \
      build/velmora-meshinfo $mode "$file" >/dev/null 2>&1 || true
  done
done
# Every function named in the profiles, first mention first; addresses without a symbol are left
# out, and so are the numbered copies callgrind makes of recursive calls.
cat "$work"/*.out | sed -nE 's/^c?fn=\([0-9]+\) (.*)$/\1/p' | sed -E "s/'[0-9]+$//" | grep -v '^0x' |
  awk '!seen[$0]++' >tools/meshinfo/StartupOrder.txt
echo "meshinfo-order: $(wc -l <tools/meshinfo/StartupOrder.txt) functions in tools/meshinfo/StartupOrder.txt"
