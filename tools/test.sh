#!/usr/bin/env bash
# Installs what is missing, builds everything in a fresh folder, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${TOROID_TEST_BUILD:-build-test}
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
