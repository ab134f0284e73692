#!/usr/bin/env bash
# Builds toroid-script from this working tree on the x87 and with the extended type in software
# (TOROID_SOFT_EXTENDED=ON), and compares what they print, byte for byte with their exit
# status: every scenario test, random stories, and what both number layers make of the same
# extended values and texts (numbers.cpp). The software driver is built a second time with
# long double as a 128-bit type (-mlong-double-128), as it is on arm64 and in WebAssembly:
# it must print the same, and neither software build may hold an x87 instruction or a call
# into the 128-bit floating-point routines, so no digit comes from the platform's long double.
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

build() { # build folder, ON for the software type, compiler flags
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOROID_BUILD_WINDOW=OFF \
    -DTOROID_BUILD_BENCH=OFF -DBUILD_TESTING=OFF -DTOROID_SOFT_EXTENDED="$2" -DCMAKE_CXX_FLAGS="${3:-}" >/dev/null
  cmake --build "$1" --target toroid-script -j "$jobs" >/dev/null
  # numbers.cpp reads long double as the x87 type.
  [ -n "${3:-}" ] && return
  local soft=0
  [ "$2" = ON ] && soft=1
  g++ -std=c++20 -O2 -ffp-contract=off -DTOROID_SOFT_EXTENDED=$soft -I . tools/differential/numbers.cpp \
    "$1/model/libtoroid_model.a" -o "$1/numbers"
}
build "$work/x87" OFF &
build "$work/soft" ON &
build "$work/soft-ld128" ON -mlong-double-128 &
wait %1 && wait %2 && wait %3

rm -rf "$work/stories" "$work/out"
mkdir -p "$work/stories" "$work/out/x87" "$work/out/soft" "$work/out/soft-ld128"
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
   drive '$work/soft/tools/toroid-script/toroid-script' '$work/out/soft' {}; \
   drive '$work/soft-ld128/tools/toroid-script/toroid-script' '$work/out/soft-ld128' {}"

# The software builds must do their arithmetic without the x87 (no x87 instruction at all in
# the driver's code) and, with the 128-bit long double, without its software routines.
# Every x87 mnemonic starts with f; no other x86-64 one in a compiler's output does.
mnemonics() { objdump -d --no-show-raw-insn "$1" | awk -F'\t' 'NF >= 2 { split($2, word, " "); print word[1] }'; }
quad='__((add|sub|mul|div|neg|cmp|eq|ne|lt|le|gt|ge|unord)tf[23]|(extend|trunc)[a-z]*tf[a-z]*2|fix(uns)?tf[a-z]+|float(un)?[a-z]+tf)\b'
for variant in soft soft-ld128; do
  driver=$work/$variant/tools/toroid-script/toroid-script
  left=$(mnemonics "$driver" | grep -c '^f' || true)
  if [ "$left" != 0 ]; then
    echo "the $variant build still has $left x87 instructions:"
    mnemonics "$driver" | grep -E '^f' | sort | uniq -c | head -5
    exit 1
  fi
  calls=$(nm "$driver" | grep -cE "$quad" || true)
  if [ "$calls" != 0 ]; then
    echo "the $variant build calls $calls 128-bit floating-point routines:"
    nm "$driver" | grep -E "$quad" | head -5
    exit 1
  fi
done

scripts=$(find "$work/stories" -name '*.script' | wc -l)
lines=$(cat "$work"/out/x87/*.out | wc -l)
"$work/x87/numbers" "$values" "$seed" >"$work/out/x87/numbers.out"
"$work/soft/numbers" "$values" "$seed" >"$work/out/soft/numbers.out"

echo "compared $scripts scripts ($(ls tests/scenarios/*.script | wc -l) scenario tests, $stories stories), $lines output lines, and $values values and texts through the number layer: x87 against software; the scripts also against software with a 128-bit long double"
if diff -rq "$work/out/x87" "$work/out/soft" >"$work/differences" &&
  diff -rq -x numbers.out "$work/out/x87" "$work/out/soft-ld128" >>"$work/differences"; then
  echo "no difference"
else
  echo "$(wc -l <"$work/differences") files differ, the first:"
  head -5 "$work/differences"
  exit 1
fi
