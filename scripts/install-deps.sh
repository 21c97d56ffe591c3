#!/usr/bin/env bash
# Installs the Debian packages Norvane needs to build, test and run.
# Idempotent: installs only what is missing and says nothing when all is there.
set -euo pipefail

packages=(
  cmake g++ make ccache                  # build
  qt6-base-dev                           # Qt Widgets and PrintSupport (qt6-base-dev brings libgl-dev for Qt6Gui;
                                         # libqt6gui6 brings the xcb and offscreen display plugins)
  librsvg2-bin                           # build: rsvg-convert draws the PNG icons from the SVG
  libgtest-dev libbenchmark-dev          # tests and benchmarks
  desktop-file-utils appstream           # packaging test: desktop-file-validate, appstreamcli
  shared-mime-info libxml2-utils         # packaging test: update-mime-database, xmllint (the .norvane file type)
  dpkg-dev file                          # cpack -G DEB: dpkg-shlibdeps, and file to find the programs
  lintian                                # packaging test: checks the Debian package
  fonts-liberation2 fonts-dejavu-core    # the program's screen and printer faces
  poppler-utils                          # tests: pdftotext reads the printed PDFs
  libcli11-dev nlohmann-json3-dev        # norvane-cli: options and JSON; the core: scenario files
  libxcb1-dev pkg-config                 # window rules: the Motif hints written through xcb
  xvfb xauth openbox metacity x11-utils xdotool  # tests: window rules under two real window managers
  libx11-dev                             # start-up benchmark: watches windows mapped on an Xvfb display
  libpng-dev                             # the window icon, decoded without Qt's image-format plugins
  locales                                # tests: the figures under decimal-comma locales (see below)
  clang                                  # tests: the libFuzzer targets built and run briefly (scripts/fuzz-smoke.sh)
  clang-format shellcheck git            # CI: the house style of the sources and scripts (scripts/check-style.sh)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The locale test checks that every figure is the same under decimal-comma locales as under C:
# those locales must exist. Each is added to /etc/locale.gen once and generated when missing.
locales_wanted=(de_DE fr_CA fr_FR)
locales_missing=0
for l in "${locales_wanted[@]}"; do
  if ! locale -a 2>/dev/null | grep -qx "$l.utf8"; then
    locales_missing=1
    if ! grep -qx "$l.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
      echo "$l.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
  fi
done
if [ "$locales_missing" -eq 1 ]; then
  echo "Generating locales: ${locales_wanted[*]}"
  $SUDO locale-gen >/dev/null
fi
