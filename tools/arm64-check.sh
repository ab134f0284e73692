#!/usr/bin/env bash
# The scenario driver on a second processor: built for arm64 with Debian's cross compiler (the
# extended arithmetic in software there) and run under qemu-user over the scenarios, it must
# print what the native driver prints, with the same errors and exit status.
#   tools/arm64-check.sh [NATIVE-DRIVER]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
tools/install-deps.sh g++-aarch64-linux-gnu qemu-user
native=${1:-}
if [ -z "$native" ]; then
  cmake -S . -B build-native-check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOROID_BUILD_WINDOW=OFF \
    -DTOROID_BUILD_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-native-check --target toroid-script
  native=build-native-check/tools/toroid-script/toroid-script
fi
native=$(realpath "$native")
build=build-arm64
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_SYSTEM_NAME=Linux \
  -DCMAKE_SYSTEM_PROCESSOR=aarch64 -DCMAKE_CXX_COMPILER=aarch64-linux-gnu-g++ \
  -DTOROID_BUILD_WINDOW=OFF -DTOROID_BUILD_BENCH=OFF -DBUILD_TESTING=OFF -DTOROID_SOFT_EXTENDED=ON >/dev/null
cmake --build "$build" --target toroid-script
driver=$root/$build/tools/toroid-script/toroid-script
file "$driver" | grep -q aarch64 || { echo "arm64-check: $driver is not an arm64 program"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
for script in tests/scenarios/*.script; do
  status=0
  qemu-aarch64 -L /usr/aarch64-linux-gnu "$driver" "$script" >"$scratch/arm.out" 2>"$scratch/arm.err" || status=$?
  native_status=0
  "$native" "$script" >"$scratch/native.out" 2>"$scratch/native.err" || native_status=$?
  if [ "$status" = "$native_status" ] && cmp -s "$scratch/arm.out" "$scratch/native.out" &&
    cmp -s "$scratch/arm.err" "$scratch/native.err"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL arm64 driver: $script (exit $status, native $native_status)"
    diff "$scratch/native.out" "$scratch/arm.out" | head -20 || true
  fi
done
echo "arm64 driver: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
