#!/usr/bin/env bash
# The installable application: its desktop entry and metainfo validate, `cmake --install` lays the files
# out where desktops look for them, and the Debian package holds them with computed dependencies and
# passes lintian without an error.
# Usage: test_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

id=app.horalune.Horalune
desktop-file-validate "$source_dir/data/$id.desktop"
appstreamcli validate --no-net "$source_dir/data/$id.metainfo.xml"

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
expected=(
    bin/horalune
    libexec/horalune/horalune
    libexec/horalune/horalune-places
    share/applications/$id.desktop
    share/metainfo/$id.metainfo.xml
    share/dbus-1/services/$id.service
    share/icons/hicolor/scalable/apps/$id.svg
    share/icons/hicolor/symbolic/apps/$id-symbolic.svg
    share/doc/horalune/copyright
    share/gnome-shell/extensions/horalune@horalune.app/extension.js
    share/gnome-shell/extensions/horalune@horalune.app/metadata.json
    share/gnome-shell/extensions/horalune@horalune.app/horalune-symbolic.svg
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=(share/icons/hicolor/${size}x${size}/apps/$id.png)
done
for file in "${expected[@]}"; do
    [ -s "$work/prefix/$file" ] || fail "not installed: $file"
done
file "$work/prefix/share/icons/hicolor/48x48/apps/$id.png" | grep -q "48 x 48" || fail "the 48-pixel icon is not 48 pixels"

(cd "$build_dir" && cpack -B "$work/package" >/dev/null)
package=$(ls "$work"/package/horalune_*.deb)
contents=$(dpkg-deb -c "$package")
for file in "${expected[@]}"; do
    grep -q " \./usr/$file\$" <<<"$contents" || fail "not in the package: /usr/$file"
done
depends=$(dpkg-deb -f "$package" Depends)
# Found by dpkg-shlibdeps from the program's own libraries, not written by hand.
for library in libqt6core6 libqt6quick6 libqt6dbus6 libxcb1; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# The views' accessibility uses Qt Quick's private classes: the package holds to the Qt release built with.
grep -Eq "qt6-declarative(-private)?-abi \(= " <<<"$depends" || fail "Depends lacks Qt QML's ABI mark: $depends"
# GIO is loaded, not linked, where a desktop keeps its settings in GSettings.
grep -q "libglib2.0-0" <<<"$depends" || fail "Depends lacks libglib2.0-0 (GIO): $depends"
# So is the GeoNames gazetteer, by the first search for more places.
grep -q "libgeonames0" <<<"$depends" || fail "Depends lacks libgeonames0: $depends"
recommends=$(dpkg-deb -f "$package" Recommends)
for package_name in fonts-noto-color-emoji qt6-wayland; do
    grep -q "$package_name" <<<"$recommends" || fail "Recommends lacks $package_name: $recommends"
done
lintian --fail-on error --tag-display-limit 0 "$package"
