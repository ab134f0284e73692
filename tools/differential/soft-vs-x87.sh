#!/usr/bin/env bash
# Builds toroid-script twice from this working tree, once on the x87 and once with the
# extended type in software (TOROID_SOFT_EXTENDED=ON), and compares what the two print, byte
# for byte with their exit status: every scenario test, random stories, and what both number
# layers make of the same extended values and texts (numbers.cpp):
#   tools/differential/soft-vs-x87.sh [STORIES] [STEPS] [SEED] [VALUES]
# (2000 stories of up to 60 steps, seed 1, 200,000 values by default). Prints the counts
# compared and the first files that differ; fails when any does.
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-2000}
steps=${2:-60}
seed=${3:-1}
values=${4:-200000}
work=${TOROID_DIFFERENTIAL_BUILD:-build-soft-vs-x87}
jobs=${TOROID_DIFFERENTIAL_JOBS:-6}
mkdir -p "$work"
work=$(cd "$work" && pwd)

build() { # build folder, ON for the software type
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOROID_BUILD_WINDOW=OFF \
    -DTOROID_BUILD_BENCH=OFF -DBUILD_TESTING=OFF -DTOROID_SOFT_EXTENDED="$2" >/dev/null
  cmake --build "$1" --target toroid-script -j "$jobs" >/dev/null
  local soft=0
  [ "$2" = ON ] && soft=1
  g++ -std=c++20 -O2 -ffp-contract=off -DTOROID_SOFT_EXTENDED=$soft -I . tools/differential/numbers.cpp \
    "$1/model/libtoroid_model.a" -o "$1/numbers"
}
build "$work/x87" OFF &
build "$work/soft" ON &
wait %1 && wait %2

rm -rf "$work/stories" "$work/out"
mkdir -p "$work/stories" "$work/out/x87" "$work/out/soft"
python3 tools/differential/stories.py "$seed" "$stories" "$steps" "$work/stories"
cp tests/scenarios/*.script "$work/stories/"

drive() { # toroid-script, output folder, story
  local name status=0
  name=$(basename "$3" .script)
  # The scenarios open the examples and the test designs by paths from the project's folder,
  # as ctest runs them; the generated stories open no files.
  "$1" "$3" >"$2/$name.out" 2>"$2/$name.err" || status=$?
  echo "$status" >>"$2/$name.out"
}
export -f drive
find "$work/stories" -name '*.script' | sort | xargs -P "$jobs" -I{} bash -c \
  "drive '$work/x87/tools/toroid-script/toroid-script' '$work/out/x87' {}; \
   drive '$work/soft/tools/toroid-script/toroid-script' '$work/out/soft' {}"

# The software build must do its arithmetic without the x87: none of its arithmetic
# instructions in the driver's own code (the C library still prints and reads the numbers).
x87_arithmetic='\s(fadd|fsub|fsubr|fmul|fdiv|fdivr|fsqrt|fist|fisttp|fild|fiadd|fimul|fidiv|frndint|fscale)[a-z]*\s'
left=$(objdump -d --no-show-raw-insn "$work/soft/tools/toroid-script/toroid-script" | grep -cE "$x87_arithmetic" || true)
if [ "$left" != 0 ]; then
  echo "the software build still has $left x87 arithmetic instructions"
  exit 1
fi

scripts=$(find "$work/stories" -name '*.script' | wc -l)
lines=$(cat "$work"/out/x87/*.out | wc -l)
"$work/x87/numbers" "$values" "$seed" >"$work/out/x87/numbers.out"
"$work/soft/numbers" "$values" "$seed" >"$work/out/soft/numbers.out"

echo "compared $scripts scripts ($(ls tests/scenarios/*.script | wc -l) scenario tests, $stories stories), $lines output lines, and $values values and texts through the number layer: x87 against software"
if diff -rq "$work/out/x87" "$work/out/soft" >"$work/differences"; then
  echo "no difference"
else
  echo "$(wc -l <"$work/differences") files differ, the first:"
  head -5 "$work/differences"
  exit 1
fi
