#!/usr/bin/env bash
# Installs the Debian packages the build needs, and any named as arguments, when missing.
# libxkbcommon-dev lets Qt's CMake files find XKB, which they otherwise report as missing;
# qt6-translations-l10n holds Qt's Russian texts (file and print dialogs, standard buttons).
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev qt6-translations-l10n libxkbcommon-dev libgtest-dev libbenchmark-dev
  xvfb xauth x11-utils openbox fonts-liberation2 poppler-utils "$@")
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
