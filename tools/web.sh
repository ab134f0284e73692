#!/usr/bin/env bash
# Builds the calculator for the browser and for node with Debian's emscripten, into build-web/
# (or the folder named as the argument):
#   toroid-script.js                  the scenario driver: node build-web/toroid-script.js FILE
#   index.html page.js page.css
#   toroid-page.js toroid-page.wasm   the page and the form model behind it
# Serve the folder over HTTP (browsers load no WebAssembly from file:// pages), for instance
#   python3 -m http.server -d build-web
# Nothing is downloaded: emscripten's libraries come from its Debian package, copied (as hard
# links where the disk allows) into the build folder, and are never rebuilt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$(realpath -m "${1:-$root/build-web}")
jobs=${JOBS:-6}

if ! command -v emcmake >/dev/null || ! command -v emcc >/dev/null; then
  echo "web.sh: emscripten is not installed (apt-get install emscripten)" >&2
  exit 2
fi

# Debian's emscripten keeps its libraries in a frozen cache; the build uses a copy of it so
# that nothing outside the build folder is written, and a missing library fails the build
# instead of being built or fetched.
system_cache=$(dirname "$(readlink -f "$(command -v emcc)")")/cache
[ -d "$system_cache" ] || system_cache=/usr/share/emscripten/cache
export EM_CACHE=$out/emscripten-cache
export EM_FROZEN_CACHE=1
if [ ! -e "$EM_CACHE/sysroot_install.stamp" ]; then
  rm -rf "$EM_CACHE"
  mkdir -p "$out"
  cp -al "$system_cache" "$EM_CACHE" 2>/dev/null || cp -a "$system_cache" "$EM_CACHE"
fi
# Emscripten's JavaScript tools need Debian's acorn, which a node from elsewhere does not see.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOROID_BUILD_WINDOW=OFF -DTOROID_BUILD_BENCH=OFF -DBUILD_TESTING=OFF -DTOROID_SOFT_EXTENDED=ON >/dev/null
ninja -C "$out/cmake" -j"$jobs" toroid-script toroid-page

cp "$out/cmake/tools/toroid-script/toroid-script.js" "$out/"
for file in index.html page.js page.css toroid-page.js toroid-page.wasm; do
  cp "$out/cmake/web/$file" "$out/"
done
echo "web.sh: built $out/toroid-script.js and $out/index.html"
