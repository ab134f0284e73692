#!/usr/bin/env bash
# CI: follows the README as a newcomer would. The run command builds the window and the driver
# (asked only for the version here), the window starts without a display under xvfb-run and
# without warnings, and the README's driver example, run literally, prints the output shown.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT

version=$(QT_QPA_PLATFORM=offscreen tools/run.sh --version 2>"$log" | tail -n 1)
[ "$version" = "toroid 1.0" ] || { cat "$log"; echo "tools/run.sh --version: $version"; exit 1; }
[ -x build/tools/toroid-script/toroid-script ] || { echo "tools/run.sh did not build the driver"; exit 1; }

# The window runs until it is closed; ten seconds alive on the private X server is a start.
status=0
timeout 10 xvfb-run -a tools/run.sh >"$log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$log"; echo "the window ended with status $status"; exit 1; }
if grep -E -i 'warning|XDG_RUNTIME_DIR|could not' "$log"; then
  echo "the start is not quiet"
  exit 1
fi

# The README's example: the shell block with the driver, and the text block after it.
example=$(awk '/^```sh$/ {inside = 1; next} inside && /^```$/ {exit} inside' README.md)
expected=$(awk '/^```sh$/ {seen = 1} seen && /^```text$/ {inside = 1; next} inside && /^```$/ {exit} inside' README.md)
actual=$(bash -c "$example")
[ "$actual" = "$expected" ] || { echo "README example printed:"; echo "$actual"; exit 1; }
echo "README: run command, start without a display and driver example as described"
