#!/usr/bin/env bash
# Installs the build into a staging folder with DESTDIR and checks what a desktop and Debian expect:
# the file layout, a valid menu entry and AppStream metadata, PNG icons of the right sizes, and an
# installed help viewer that finds the installed help document, and programs without a run path.
# Usage: install_layout_test.sh <build folder> <staging folder>
set -euo pipefail
build=$1
stage=$2
prefix=/usr
id=org.norvane.Norvane

rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$stage$prefix"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expected=(
  bin/norvane
  bin/norvane-help
  bin/norvane-cli
  share/norvane/norvane-help.html
  share/applications/$id.desktop
  share/mime/packages/$id.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/metainfo/$id.metainfo.xml
  share/man/man1/norvane.1
  share/man/man1/norvane-cli.1
)
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || fail "missing $prefix/$f"
done
for f in bin/norvane bin/norvane-help bin/norvane-cli; do
  [ -x "$root/$f" ] || fail "$prefix/$f is not executable"
done

# The programs find their libraries in the system's folders only: no run path, installed or in the
# build tree (an empty entry there would make the loader search the folder the user started in).
for f in "$root/bin/norvane" "$root/bin/norvane-help" "$root/bin/norvane-cli" \
  "$build/bin/norvane" "$build/bin/norvane-help"; do
  [ -f "$f" ] || continue
  runpath=$(readelf -d "$f" | grep -E 'RUNPATH|RPATH' || true)
  [ -z "$runpath" ] || fail "$f carries a run path: $runpath"
done

# Nothing but the three programs in bin/, and nothing outside the prefix.
extra_bin=$(cd "$root/bin" && ls -A | grep -vxE 'norvane|norvane-help|norvane-cli' || true)
[ -z "$extra_bin" ] || fail "unexpected files in $prefix/bin: $extra_bin"
outside=$(cd "$stage" && find . -type f ! -path ".$prefix/*")
[ -z "$outside" ] || fail "files outside $prefix: $outside"

for size in 48 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] && ! file "$png" | grep -q "PNG image data, $size x $size" &&
    fail "$png is not a $size pixel PNG: $(file -b "$png")"
done

desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -qx "Exec=norvane %f" "$root/share/applications/$id.desktop" ||
  fail "the menu entry does not start norvane with the file it is given"
grep -qx "MimeType=application/x-norvane-scenario;" "$root/share/applications/$id.desktop" ||
  fail "the menu entry does not open scenario files"

# The scenario file type: well-formed, and a MIME database built from it knows *.norvane.
mime="$root/share/mime/packages/$id.xml"
if [ -f "$mime" ]; then
  if command -v xmllint >/dev/null; then
    xmllint --noout "$mime" || fail "$mime is not well-formed XML"
  fi
  if command -v update-mime-database >/dev/null; then
    mimedb="$stage/mime-check"
    mkdir -p "$mimedb/packages"
    cp "$mime" "$mimedb/packages/"
    update-mime-database "$mimedb" >/dev/null 2>&1 || fail "update-mime-database refuses $mime"
    grep -q "application/x-norvane-scenario:\*\.norvane" "$mimedb/globs2" 2>/dev/null ||
      fail "the MIME database does not map *.norvane to application/x-norvane-scenario"
    rm -rf "$mimedb"
  fi
fi
grep -qx "Icon=$id" "$root/share/applications/$id.desktop" || fail "the menu entry does not name the icon"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml"; fail "appstreamcli validate"; }
grep -q "@PROJECT_VERSION@" "$root/share/metainfo/$id.metainfo.xml" "$root/share/man/man1/norvane.1" \
  "$root/share/man/man1/norvane-cli.1" &&
  fail "the version was not filled in"

# The installed viewer names the installed document, and can read it.
found=$("$root/bin/norvane-help" --print-document-path) || fail "norvane-help does not find its document ($found)"
[ "$found" = "$root/share/norvane/norvane-help.html" ] ||
  fail "norvane-help would open '$found', not '$root/share/norvane/norvane-help.html'"
cmp -s "$found" "$(dirname "$0")/../../help/norvane-help.html" || fail "the installed help document differs"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install layout ok: $root"
