#!/usr/bin/env bash
# Remakes the pictures of the user guide (docs/images/page1.png to page3.png) from the real
# window on a private X server, with the example design typed in through the window's own
# input handling. Run it again whenever the window's look changes.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build=${TOROID_SCREENSHOT_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target toroid_window_tests
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
TOROID_SCREENSHOT_DIR="$shots" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$shots" \
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
  "$build/tests/window/toroid_window_tests" --gtest_filter='Screenshots.*'
mkdir -p docs/images
for page in 1 2 3; do
  cp "$shots/page$page-xcb.png" "docs/images/page$page.png"
done
echo "docs/images: page1.png page2.png page3.png"
