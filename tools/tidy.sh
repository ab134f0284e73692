#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the project's own sources (the window too when
# Qt 6 is installed) and fails when it reports anything: tools/tidy.sh [FILE-REGEX].
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/install-deps.sh clang clang-tidy
build=${TOROID_TIDY_BUILD:-build-tidy}
window=OFF
dpkg-query -W -f='${Status}' qt6-base-dev 2>/dev/null | grep -q "install ok installed" && window=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="${CXX:-clang++}" -DCMAKE_BUILD_TYPE=Debug \
  -DTOROID_BUILD_WINDOW="$window" -DTOROID_BUILD_BENCH=ON >/dev/null
# Generated sources (moc, autogen) must exist before their users can be checked.
cmake --build "$build" --target all >/dev/null
filter=${1:-"^$root/(model|design|document|sheet|window|app|tools|tests|bench)/.*\\.cpp\$"}
log="$build/tidy.log"
run-clang-tidy -quiet -p "$build" "$filter" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$log" || true
# A header's finding shows once for every file that includes it.
grep -E '^/.*: (warning|error):' "$log" | sort -u >"$build/tidy.findings" || true
findings=$(wc -l <"$build/tidy.findings")
cat "$build/tidy.findings"
echo "clang-tidy: $findings findings (full output in $log)"
[ "$findings" -eq 0 ]
