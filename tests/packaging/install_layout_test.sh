#!/usr/bin/env bash
# Installs the build into a staging folder with DESTDIR and checks what a desktop and Debian expect:
# the file layout, a valid menu entry and AppStream metadata, PNG icons of the right sizes, and an
# installed help viewer that finds the installed help document, and programs without a run path;
# then the manual pages and the Debian documents, and lintian on the package CPack makes from the
# build (no error or warning; with hardening on, none of lintian's hardening notes either).
# Usage: install_layout_test.sh <build folder> <staging folder> [hardened]
set -euo pipefail
build=$1
stage=$2
hardened=${3:-}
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
  share/man/man1/norvane.1.gz
  share/man/man1/norvane-cli.1.gz
  share/man/man1/norvane-help.1.gz
  share/doc/norvane/copyright
  share/doc/norvane/changelog.gz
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
grep -q "@PROJECT_VERSION@" "$root/share/metainfo/$id.metainfo.xml" && fail "the version was not filled in"

# Manual pages: one for each program, compressed as Debian wants (gzip -9n: no file name or time
# stamp in the header, so the same sources give the same bytes), every placeholder filled in, and
# the help document named where this prefix puts it.
uncompressed=$(find "$root/share/man" -type f ! -name '*.gz')
[ -z "$uncompressed" ] || fail "uncompressed manual pages: $uncompressed"
for f in "$root"/share/man/man1/*.gz "$root/share/doc/norvane/changelog.gz"; do
  [ -f "$f" ] || continue
  gzip -t "$f" || fail "$f is not a gzip file"
  header=$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')
  [ "${header:6:10}" = "0000000000" ] || fail "$f carries a file name or time stamp (header $header)"
  ! zgrep -q "@[A-Z_]*@" "$f" || fail "$f has a placeholder left: $(zgrep -o "@[A-Z_]*@" "$f" | head -n 1)"
done
for page in norvane norvane-help; do
  f="$root/share/man/man1/$page.1.gz"
  [ -f "$f" ] && ! zgrep -qF "$prefix/share/norvane/norvane-help.html" "$f" &&
    fail "$page(1) does not name $prefix/share/norvane/norvane-help.html"
done
# Installed elsewhere, the pages name that place.
other=/opt/norvane
DESTDIR="$stage-other" cmake --install "$build" --prefix "$other" >/dev/null
for page in norvane norvane-help; do
  f="$stage-other$other/share/man/man1/$page.1.gz"
  [ -f "$f" ] || { fail "missing $other/share/man/man1/$page.1.gz"; continue; }
  zgrep -qF "$other/share/norvane/norvane-help.html" "$f" && ! zgrep -qF "/usr/share/norvane" "$f" ||
    fail "$page(1) installed in $other does not name $other/share/norvane/norvane-help.html"
done
rm -rf "$stage-other"
for page in norvane norvane-cli norvane-help; do
  f="$root/share/man/man1/$page.1.gz"
  [ -f "$f" ] || continue
  warnings=$(zcat "$f" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$page(1): $warnings"
done

# The copyright file in Debian's machine-readable format, and a Debian changelog for this version.
copyright="$root/share/doc/norvane/copyright"
[ -f "$copyright" ] && ! head -n 1 "$copyright" |
  grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" &&
  fail "the copyright file is not in the machine-readable format"

# The installed viewer names the installed document, and can read it.
found=$("$root/bin/norvane-help" --print-document-path) || fail "norvane-help does not find its document ($found)"
[ "$found" = "$root/share/norvane/norvane-help.html" ] ||
  fail "norvane-help would open '$found', not '$root/share/norvane/norvane-help.html'"
cmp -s "$found" "$(dirname "$0")/../../help/norvane-help.html" || fail "the installed help document differs"

# The package: lintian finds nothing to warn about.
packages="$stage-deb"
rm -rf "$packages"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$packages" >"$stage-cpack.log" 2>&1 ||
  { cat "$stage-cpack.log"; fail "cpack"; }
deb=$(find "$packages" -maxdepth 1 -name 'norvane_*.deb' | head -n 1)
if [ -n "$deb" ]; then
  version=$(dpkg-deb -f "$deb" Version)
  logged=$(zcat "$root/share/doc/norvane/changelog.gz" | dpkg-parsechangelog -l - -S Version)
  [ "$logged" = "$version" ] || fail "the changelog's latest version is $logged, the package's $version"
  dpkg-deb -f "$deb" Depends | grep -q qt6-qpa-plugins && fail "the package depends on qt6-qpa-plugins"
  # Lintian says, as root, that it would rather not run as root; that goes to standard error.
  tags=$(lintian --display-info "$deb" 2>/dev/null) || true
  echo "lintian --display-info $(basename "$deb"):"
  echo "${tags:-(nothing)}"
  grep -E '^[EW]: ' <<<"$tags" && fail "lintian reports errors or warnings"
  if [ "$hardened" = hardened ]; then
    grep -E '^I: .* hardening-' <<<"$tags" && fail "lintian finds hardening missing"
  fi
else
  cat "$stage-cpack.log"
  fail "cpack made no package"
fi
rm -rf "$packages" "$stage-cpack.log"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install layout ok: $root"
