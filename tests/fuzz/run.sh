#!/usr/bin/env bash
# Builds every fuzz target (tests/fuzz/fuzz_<name>.cpp) with clang, libFuzzer
# and the address and undefined-behaviour sanitizers, and runs each for
# $FUZZ_SECONDS seconds on a scratch copy of its seed corpus corpus/<name>/.
# Fails on any crash, timeout, memory blow-up or sanitizer report; the input
# that caused it is kept in the build folder's artifacts/<name>/.
#
#   FUZZ_SECONDS=60      time per target
#   FUZZ_BUILD_DIR=...   build folder (default: build-fuzz at the top of the tree)
#   FUZZ_TARGETS="a b"   run only these targets (names without fuzz_)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}

names=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a names <<<"$FUZZ_TARGETS"
else
  for source in "$here"/fuzz_*.cpp; do
    [ -e "$source" ] || continue
    name=$(basename "$source" .cpp)
    names+=("${name#fuzz_}")
  done
fi
if [ ${#names[@]} -eq 0 ]; then
  echo "fuzz: no targets in $here"
  exit 0
fi

echo "fuzz: configuring $build with clang"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DKELVARON_FUZZ=ON -DKELVARON_BENCH=OFF -DKELVARON_SANITIZE=OFF >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
echo "fuzz: building ${targets[*]}"
cmake --build "$build" --parallel 2 --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
passed=0
failed=0
failures=()
for name in "${names[@]}"; do
  scratch=$(mktemp -d)
  if [ -d "$here/corpus/$name" ]; then
    cp -R "$here/corpus/$name/." "$scratch/"
  else
    echo "fuzz: warning: no seed corpus in tests/fuzz/corpus/$name"
  fi
  artifacts=$build/artifacts/$name
  mkdir -p "$artifacts" "$build/logs"
  log=$build/logs/$name.log
  echo "fuzz: running fuzz_$name for ${seconds}s (log: $log)"
  if "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$scratch" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "fuzz: fuzz_$name clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
      grep -o '[0-9]*$' || echo '?') runs)"
  else
    failed=$((failed + 1))
    failures+=("$name")
    echo "fuzz: fuzz_$name FAILED; its report:"
    # From the first error line to the sanitizer's or libFuzzer's summary.
    awk '!on && /ERROR|runtime error:|ALARM|out-of-memory|deadly signal/ { on = 1 }
         on && n++ < 60 { print } on && /^SUMMARY:/ { exit }' "$log"
    grep -m1 'Test unit written' "$log" || true
    echo "fuzz: inputs that failed are in $artifacts/"
  fi
  rm -rf "$scratch"
done

[ $failed -eq 0 ] || echo "fuzz: failing targets: ${failures[*]}"
echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]
