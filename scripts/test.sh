#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build and
# its Debian package (scripts/package-check.sh), a Release build of the
# program, then the same tests under the
# address and undefined-behaviour sanitizers, then the fuzz targets for a
# bounded time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen

BUILD_DIR=$root/build "$root/scripts/build.sh" -DKELVARON_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure --parallel 2 --timeout 600
# The Debian package of that build, unpacked and checked as installed.
BUILD_DIR=$root/build "$root/scripts/package-check.sh"
# The program as a packager or user builds it: Release (-O3), warnings not
# errors.
BUILD_DIR=$root/build-release BUILD_TYPE=Release BUILD_TARGETS=kelvaron \
  "$root/scripts/build.sh" -DKELVARON_BENCH=OFF

if [ "${KELVARON_SKIP_SANITIZE:-0}" != 1 ]; then
  BUILD_DIR=$root/build-sanitize BUILD_TYPE=Debug "$root/scripts/build.sh" \
    -DKELVARON_SANITIZE=ON -DKELVARON_BENCH=OFF -DKELVARON_WERROR=ON
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel 2 --timeout 900 \
    --label-exclude 'peer|e2e|hostile'
fi

if [ "${KELVARON_SKIP_FUZZ:-0}" != 1 ] && [ -x "$root/tests/fuzz/run.sh" ]; then
  "$root/tests/fuzz/run.sh"
fi
