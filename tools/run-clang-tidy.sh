#!/usr/bin/env bash
# Runs clang-tidy with the checks in .clang-tidy over every source file of the project that the
# build's compile_commands.json lists (generated files in the build tree stay out), two at a time.
# Prints each finding; the status is non-zero when there is one.
# Usage: tools/run-clang-tidy.sh [BUILD_DIR]   (default build/, made by tools/build.sh or cmake)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "run-clang-tidy: no $build/compile_commands.json; configure $build with cmake first" >&2
  exit 2
fi
# Only the files under the checkout and outside any build tree.
run-clang-tidy -quiet -j 2 -p "$build" "^$PWD/(?!build)" >"$build/clang-tidy.log" 2>&1 || status=$?
sed -i 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log"
grep -E '(warning|error):' "$build/clang-tidy.log" | sort -u || true
if [ "${status:-0}" -ne 0 ]; then
  echo "run-clang-tidy: findings above (whole output in $build/clang-tidy.log)" >&2
  exit 1
fi
echo "run-clang-tidy: no findings"
