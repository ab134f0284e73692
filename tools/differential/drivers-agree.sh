#!/usr/bin/env bash
# Runs the native driver and another build of it (a command line: an emulator or node with its
# arguments) over the same scripts and compares what they print, byte for byte, with their
# errors and exit status; each runs from the project's folder, where the scenarios find the
# designs they open:
#   tools/differential/drivers-agree.sh NAME NATIVE-DRIVER "OTHER COMMAND" SCRIPT...
# Prints the counts compared and the first scripts that differ; fails when any does.
# TOROID_DIFFERENTIAL_JOBS scripts run at once (6).
set -euo pipefail
name=$1
native=$(realpath "$2")
project=$(cd "$(dirname "$0")/../.." && pwd)
other=$3
shift 3
jobs=${TOROID_DIFFERENTIAL_JOBS:-6}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

compare() { # native driver, other command, scratch folder, script, project folder
  local script out status=0
  script=$(realpath "$4")
  out=$3/$(echo "$script" | md5sum | cut -c1-16)
  mkdir -p "$out"
  cd "$5"
  # The other command is split into its words on purpose.
  # shellcheck disable=SC2086
  $2 "$script" >"$out/other.out" 2>"$out/other.err" || status=$?
  echo "exit $status" >>"$out/other.out"
  status=0
  "$1" "$script" >"$out/native.out" 2>"$out/native.err" || status=$?
  echo "exit $status" >>"$out/native.out"
  if cmp -s "$out/native.out" "$out/other.out" && cmp -s "$out/native.err" "$out/other.err"; then
    echo "$script" >"$out/agreed"
  else
    {
      echo "$script"
      diff "$out/native.out" "$out/other.out" | head -10
      diff "$out/native.err" "$out/other.err" | head -5
    } >"$out/differed"
  fi
  rm -f "$out"/*.out "$out"/*.err
}
export -f compare
printf '%s\0' "$@" | xargs -0 -P "$jobs" -I{} bash -c 'compare "$0" "$1" "$2" "$3" "$4"' "$native" "$other" "$scratch" {} "$project"

agreed=$(find "$scratch" -name agreed | wc -l)
differed=$(find "$scratch" -name differed | wc -l)
echo "$name: $# scripts, $agreed print what the native driver prints, $differed differ"
if [ "$differed" != 0 ]; then
  find "$scratch" -name differed | head -3 | xargs cat
  exit 1
fi
if [ "$agreed" != $# ]; then
  echo "$name: $(($# - agreed)) scripts were not compared"
  exit 1
fi
