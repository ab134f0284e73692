#!/usr/bin/env bash
# CI: builds the model, the design, the driver and the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in a fresh folder and runs the whole test suite; any report fails
# the run. CXX picks the compiler (g++ by default, clang++ works too).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${TOROID_ASAN_BUILD:-build-asan}
rm -rf "$build"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER="${CXX:-g++}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" \
  -DTOROID_BUILD_WINDOW=OFF \
  -DTOROID_BUILD_BENCH=OFF
cmake --build "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
