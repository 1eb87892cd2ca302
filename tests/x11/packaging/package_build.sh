#!/usr/bin/env bash
# The Debian package of the perpetual calendar: it builds, lintian finds nothing to
# report, its Depends come from the libraries the program links (Pango's too), it recommends
# no fonts but its own family's, and it holds the program
# folder (the pictures and each layout's stamp sheet) with the link, the menu
# and autostart entries (valid), the icons at their sizes, the software-centre description
# (valid), the manual page and the documents.
#
# The environment names the build folder (TEVORIN_BUILD_DIR), the package file it gives
# (TEVORIN_PACKAGE_FILE) and the AppStream id (TEVORIN_APP_ID).
set -euo pipefail
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tevorin-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../test_lib.sh"

rm -f "$TEVORIN_PACKAGE_FILE"
cmake --build "$TEVORIN_BUILD_DIR" --parallel 8 --target package >"$tmp/build.log" 2>&1 || {
  cat "$tmp/build.log" >&2
  fail "the package target failed"
}
[ -f "$TEVORIN_PACKAGE_FILE" ] || fail "no $(basename "$TEVORIN_PACKAGE_FILE"); the build wrote: $(ls "$TEVORIN_BUILD_DIR"/*.deb 2>&1)"
deb=$TEVORIN_PACKAGE_FILE

lintian --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1 || {
  cat "$tmp/lintian.log" >&2
  fail "lintian reports errors or warnings"
}

depends=$(dpkg-deb -f "$deb" Depends)
depended=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for library in libc6 libx11-6 libxrandr2 libturbojpeg0 libcairo2 libfontconfig1 libstdc++6 \
  libpango-1.0-0 libpangocairo-1.0-0 libglib2.0-0; do
  grep -Fqx "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
# The fonts it recommends are its own family's, for Latin, Greek and Cyrillic; no others.
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$recommends" | grep '^fonts-' || true)" = fonts-dejavu-core ] ||
  fail "the package recommends fonts other than its own family's: $recommends"
[ "$(dpkg-deb -f "$deb" Version)" = "$TEVORIN_VERSION" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"

dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root
expected=(
  usr/lib/calendar-tevorin/calendar-tevorin
  usr/lib/calendar-tevorin/grid1440.jpg
  usr/lib/calendar-tevorin/2/1.jpg
  usr/lib/calendar-tevorin/4/12.jpg
  usr/lib/calendar-tevorin/5/5.jpg
  usr/lib/calendar-tevorin/2/sheet.jpg
  usr/lib/calendar-tevorin/4/sheet.jpg
  usr/lib/calendar-tevorin/5/sheet.jpg
  usr/share/applications/calendar-tevorin.desktop
  etc/xdg/autostart/calendar-tevorin.desktop
  "usr/share/metainfo/$TEVORIN_APP_ID.metainfo.xml"
  usr/share/icons/hicolor/scalable/apps/calendar-tevorin.svg
  usr/share/man/man1/calendar-tevorin.1.gz
  usr/share/doc/calendar-tevorin/copyright
  usr/share/doc/calendar-tevorin/changelog.gz
)
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "the package has no /$file"
done
[ "$(find "$root/usr/lib/calendar-tevorin" -name '*.jpg' | wc -l)" = 40 ] ||
  fail "the program folder does not hold the 37 pictures and the 3 sheets"
folder_bytes=$(du -sb "$root/usr/lib/calendar-tevorin" | cut -f1)
echo "the program folder holds $folder_bytes bytes"
[ "$folder_bytes" -le $((14 * 1024 * 1024)) ] || fail "the program folder takes $folder_bytes bytes, more than 14 MB"
[ "$(readlink "$root/usr/bin/calendar-tevorin")" = ../lib/calendar-tevorin/calendar-tevorin ] ||
  fail "/usr/bin/calendar-tevorin is not the link to the program: $(ls -l "$root/usr/bin/calendar-tevorin" 2>&1)"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/xdg/autostart/calendar-tevorin.desktop ||
  fail "the autostart entry is not a configuration file of the package"

for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/calendar-tevorin.png
  [ "$(identify -format '%m %wx%h' "$png" 2>&1)" = "PNG ${size}x$size" ] || fail "the $size px icon is $(identify "$png" 2>&1)"
done

desktop-file-validate "$root/usr/share/applications/calendar-tevorin.desktop" \
  "$root/etc/xdg/autostart/calendar-tevorin.desktop" || fail "desktop-file-validate reports problems"
grep -qx 'Exec=calendar-tevorin --minimized' "$root/etc/xdg/autostart/calendar-tevorin.desktop" ||
  fail "the autostart entry does not start the program minimized"
appstreamcli validate --no-net "$root/usr/share/metainfo/$TEVORIN_APP_ID.metainfo.xml" ||
  fail "appstreamcli reports problems"
echo "PASS"
