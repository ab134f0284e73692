#!/usr/bin/env bash
# CI: builds the Debian package and checks it: the files it must hold, its dependencies, the
# AppStream description and the menu entry; then unpacks it into a temporary folder and runs the
# unpacked window (--version) and driver (every scenario with its expected output); last lintian,
# which fails the check on errors and lists its warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh appstream desktop-file-utils lintian
deb=$(tools/package.sh | tail -n 1)
echo "package: $deb"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$deb.contents"
required=(
  /usr/bin/toroid
  /usr/bin/toroid-script
  /usr/share/applications/toroid.desktop
  /usr/share/icons/hicolor/scalable/apps/toroid.svg
  /usr/share/metainfo/io.github.toroid.toroid.metainfo.xml
  /usr/share/doc/toroid/copyright
  /usr/share/doc/toroid/changelog.gz
  /usr/share/man/man1/toroid.1.gz
  /usr/share/man/man1/toroid-script.1.gz
  /usr/share/doc/toroid/guide.md
  /usr/share/doc/toroid/toroid-script.md
  /usr/share/doc/toroid/images/page1.png
  /usr/share/doc/toroid/images/page2.png
  /usr/share/doc/toroid/images/page3.png
)
for path in "${required[@]}"; do
  grep -qx "$path" "$deb.contents" || { echo "missing from the package: $path"; exit 1; }
done
# The guide's pictures must all be in the package.
for image in $(grep -o 'images/[^)]*\.png' docs/guide.md | sort -u); do
  grep -qx "/usr/share/doc/toroid/$image" "$deb.contents" || { echo "guide picture missing: $image"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 qt6-qpa-plugins; do
  [[ "$depends" == *"$library"* ]] || { echo "not among the dependencies: $library"; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.toroid.toroid.metainfo.xml"
desktop-file-validate "$root/usr/share/applications/toroid.desktop"

version=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$root" "$root/usr/bin/toroid" --version)
[ "$version" = "toroid $(dpkg-deb -f "$deb" Version)" ] || { echo "toroid --version: $version"; exit 1; }
echo "$version"
# The package is built with other flags than the tests: every story must still come out the same.
for script in tests/scenarios/*.script; do
  cmake -DDRIVER="$root/usr/bin/toroid-script" -DSCRIPT="$script" -DACTUAL="$root/scenario.actual" \
    -P tests/scenarios/RunScenario.cmake
done
echo "toroid-script: every scenario as expected"

# lintian runs as root here in CI; it only warns about that.
lintian --fail-on error --allow-root "$deb"
echo "package check passed"
