#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  lld                                         # links faster than GNU ld
  qt6-base-dev qt6-serialport-dev libgl-dev
  # Qt's own texts (standard buttons, dialogs) in the chosen language.
  qt6-translations-l10n
  # The window tests set the offscreen screen and read the title rule through Qt's platform API.
  qt6-base-private-dev
  libpugixml-dev libgtest-dev libgmock-dev libbenchmark-dev
  socat iputils-ping fonts-dejavu-core
  poppler-utils                               # the report tests read the PDF's text and draw its pages
  librsvg2-bin                                # draws the icon sizes at build time
  desktop-file-utils man-db dpkg-dev binutils # check the installed tree and the package
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
