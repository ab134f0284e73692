#!/usr/bin/env bash
# Installs what is missing, builds the calculator and its scenario driver, and starts the
# calculator: tools/run.sh [WINDOW OPTIONS]. Without a display: xvfb-run -a tools/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target toroid toroid-script
# A session without a desktop login (ssh, a container) has no runtime folder; Qt then warns and
# falls back to one in /tmp. A private one of our own keeps the start quiet.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="${TMPDIR:-/tmp}/toroid-runtime-$(id -u)"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi
exec build/app/toroid "$@"
