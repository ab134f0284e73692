#!/usr/bin/env bash
# The long run of the software extended type against the x87: the differential test with
# OPS operations of each of its 12 kinds (add, subtract, multiply, divide, square root,
# comparison, integer to extended, fistp, fisttp, to single, from single, from double),
# spread over up to 6 threads:
#   tools/differential/soft-extended.sh [OPS] [BUILD]
# (25,000,000 each, 300 million in all, in the build folder `build` by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
ops=${1:-25000000}
build=${2:-build}
cmake --build "$build" --target toroid_soft_extended_tests -j "${TOROID_DIFFERENTIAL_JOBS:-6}" >/dev/null
start=$(date +%s.%N)
TOROID_SOFT_EXTENDED_OPS=$ops "$build/tests/model/toroid_soft_extended_tests" --gtest_brief=1
end=$(date +%s.%N)
echo "compared $((ops * 12)) operations, software against x87, in $(echo "$end - $start" | bc) s: no difference"
