#!/usr/bin/env bash
# Builds the Debian package of the calculator from debian/ with debhelper, in a clean copy of the
# source in its own folder: build-package/toroid_<version>_amd64.deb (and its debug symbols in
# toroid-dbgsym_<version>_amd64.deb), with the window, the scenario driver, the menu entry, the
# file type, the icon, the AppStream description and the user guide. Prints the package's path.
# One commit gives the same package byte for byte: the copy's files all carry the commit's time
# and the build takes its time from debian/changelog.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh debhelper dpkg-dev
build=${TOROID_PACKAGE_BUILD:-build-package}
rm -rf "$build"
mkdir -p "$build/toroid"
# The tracked files as they stand, uncommitted changes included (a new file once `git add`ed);
# dpkg-buildpackage writes into the tree it builds and puts the package beside it.
snapshot=$(git stash create)
git archive "${snapshot:-HEAD}" | tar -x -C "$build/toroid"
# The tests run in CI on their own build, under a virtual X server.
(cd "$build/toroid" &&
  DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b -J"${TOROID_PACKAGE_JOBS:-$(nproc)}" >../build.log 2>&1) ||
  { tail -n 40 "$build/build.log"; echo "the package build failed: $build/build.log"; exit 1; }
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
ls "$build/toroid_${version}_amd64.deb"
