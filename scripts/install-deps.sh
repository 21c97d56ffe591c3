#!/usr/bin/env bash
# Installs the Debian packages Norvane needs to build, test and run.
# Idempotent: installs only what is missing and says nothing when all is there.
set -euo pipefail

packages=(
  cmake g++ make ccache                  # build
  qt6-base-dev qt6-qpa-plugins           # Qt Widgets and PrintSupport (qt6-base-dev brings libgl-dev for Qt6Gui)
  librsvg2-bin                           # build: rsvg-convert draws the PNG icons from the SVG
  libgtest-dev libbenchmark-dev          # tests and benchmarks
  desktop-file-utils appstream           # packaging test: desktop-file-validate, appstreamcli
  shared-mime-info libxml2-utils         # packaging test: update-mime-database, xmllint (the .norvane file type)
  dpkg-dev file                          # cpack -G DEB: dpkg-shlibdeps, and file to find the programs
  fonts-liberation2 fonts-dejavu-core    # the program's screen and printer faces
  poppler-utils                          # tests: pdftotext reads the printed PDFs
  libcli11-dev nlohmann-json3-dev        # norvane-cli: options and JSON; the core: scenario files
  libxcb1-dev pkg-config                 # window rules: the Motif hints written through xcb
  xvfb xauth openbox metacity x11-utils xdotool  # tests: window rules under two real window managers
  libx11-dev                             # start-up benchmark: watches windows mapped on an Xvfb display
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
