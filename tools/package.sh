#!/usr/bin/env bash
# Builds the Debian package of the calculator in its own folder:
# build-package/package/toroid_<version>_amd64.deb, with the window, the scenario driver, the
# menu entry, the icon, the AppStream description and the user guide. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) works out the runtime dependencies; file lets CPack find what to strip.
tools/install-deps.sh dpkg-dev file
build=${TOROID_PACKAGE_BUILD:-build-package}
rm -rf "$build"
# Debian's hardening flags (stack protector, fortified libc calls, read-only relocations bound
# at start); none of them touches the floating-point code.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DTOROID_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/package/toroid_*_amd64.deb
