#!/usr/bin/env bash
# Builds the two libFuzzer targets with clang in their own folder and fuzzes each for half of
# a bounded time: the form (toroid-fuzz) and the design file reader (toroid-fuzz-design).
# tools/fuzz.sh [SECONDS] [extra libFuzzer flags...] (60 s by default, in all);
# TOROID_FUZZ_JOBS=N runs N fuzzing processes at once.
# New inputs go to build-fuzz/corpus and build-fuzz/design-corpus (the seeds in tests/fuzz
# stay as they are); a crashing input is written to build-fuzz/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${TOROID_FUZZ_BUILD:-build-fuzz}

tools/install-deps.sh clang libclang-rt-14-dev

cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target toroid-fuzz toroid-fuzz-design
mkdir -p "$build/corpus" "$build/design-corpus"
# TOROID_FUZZ_JOBS=N fuzzes in N processes at once (libFuzzer's fork mode).
jobs=${TOROID_FUZZ_JOBS:-1}
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-fork="$jobs")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
half=$(( (seconds + 1) / 2 ))
"$build/toroid-fuzz" "$build/corpus" tests/fuzz/corpus tests/fuzz/regressions \
  -max_total_time="$half" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix="$build/" -print_final_stats=1 "${parallel[@]}" "$@"
# A design file is a few kilobytes of JSON; the reader refuses anything over 64 KB.
"$build/toroid-fuzz-design" "$build/design-corpus" tests/fuzz/design-corpus tests/fuzz/design-regressions \
  -max_total_time="$half" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
  -artifact_prefix="$build/design-" -print_final_stats=1 "${parallel[@]}" "$@"
