#!/usr/bin/env bash
# Builds the benchmarks as the program is built (RelWithDebInfo) in their own folder, runs them,
# and prints the short table of figures that bench/README.md records:
#   bench/run.sh [extra benchmark flags...]
# The window benchmarks run too when Qt 6 is installed: in the process offscreen, and as a person
# meets the window, at an Xvfb server (x-latency), beside a minimal Qt window.
# TOROID_X_RUNS and TOROID_X_KEYS set how many start-ups and keystrokes x-latency measures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TOROID_BENCH_BUILD:-build-bench}
window=OFF
dpkg-query -W -f='${Status}' qt6-base-dev 2>/dev/null | grep -q "install ok installed" && window=ON
# The measurements at the X server inject keys (XTEST) and watch the window's drawing (DAMAGE).
[ "$window" = ON ] && tools/install-deps.sh libxtst-dev libxdamage-dev xvfb xauth
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DTOROID_BUILD_WINDOW="$window" -DTOROID_BUILD_BENCH=ON >/dev/null
targets=(toroid-bench)
[ "$window" = ON ] && targets+=(toroid-window-bench)
cmake --build "$build" --target "${targets[@]}" >/dev/null
results=()
for target in "${targets[@]}"; do
  "$build/bench/$target" --benchmark_out="$build/$target.json" --benchmark_out_format=json "$@" >&2
  results+=("$build/$target.json")
done
if [ "$window" = ON ]; then
  cmake --build "$build" --target toroid x-latency toroid-qt-floor >/dev/null
  runs=${TOROID_X_RUNS:-40}
  keys=${TOROID_X_KEYS:-200}
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  # One server for all; -noreset keeps it up between the programs.
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash -c '
    set -e
    b=$1/bench
    $b/x-latency startup "$2" WindowStartUp -- "$1/app/toroid" >"$1/x-startup.json"
    $b/x-latency startup "$2" QtFloorStartUp -- $b/toroid-qt-floor >"$1/x-floor-startup.json"
    $b/x-latency keystroke "$3" WindowKeystroke design -- "$1/app/toroid" >"$1/x-keystroke.json"
    $b/x-latency keystroke "$3" QtFloorKeystroke plain -- $b/toroid-qt-floor >"$1/x-floor-keystroke.json"
  ' x-latency "$build" "$runs" "$keys"
  rm -rf "$XDG_RUNTIME_DIR"
  results+=("$build/x-startup.json" "$build/x-floor-startup.json" "$build/x-keystroke.json" "$build/x-floor-keystroke.json")
fi
python3 - "${results[@]}" <<'TABLE'
import json
import re
import sys

def us(seconds):
    return f'{seconds * 1e6:,.1f} µs' if seconds < 1e-3 else f'{seconds * 1e3:,.2f} ms'

print(f'| {"benchmark":<42} | {"median":>10} | {"p99":>10} | {"per input":>10} | {"events":>6} | {"of target":>9} |')
print(f'|{"-" * 44}|{"-" * 12}|{"-" * 12}|{"-" * 12}|{"-" * 8}|{"-" * 11}|')
for path in sys.argv[1:]:
    for b in json.load(open(path))['benchmarks']:
        if b.get('run_type') == 'aggregate' or b.get('error_occurred'):
            continue
        name = b['name'].removeprefix('BM_').removesuffix('/manual_time').removesuffix('/real_time')
        name = re.sub(r'/iterations:\d+', '', name)
        median = p99 = per_input = ''
        if 'p50_us' in b:
            median, p99 = us(b['p50_us'] * 1e-6), us(b['p99_us'] * 1e-6)
        else:
            # A whole process: its mean time, and that time per input.
            scale = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1}[b['time_unit']]
            median = us(b['real_time'] * scale)
            if 'per_input' in b:
                per_input = us(b['per_input'])
        events = f'{b["events"]:.0f}' if 'events' in b else ''
        ratio = f'{b["target_ratio"]:.2f}' if 'target_ratio' in b else ''
        print(f'| {name:<42} | {median:>10} | {p99:>10} | {per_input:>10} | {events:>6} | {ratio:>9} |')
TABLE
