#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Tovra
# needs, then the theme's fonts (Outfit and Geist come from npm, not Debian).
# Skips apt entirely when everything is already there, and the fonts when
# they were made before.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build ccache mold pkg-config python3 git
  libsqlite3-dev nlohmann-json3-dev libicu-dev libssl-dev libsodium-dev
  libcpp-httplib-dev libasio-dev libzstd-dev zstd zlib1g-dev libzip-dev libfmt-dev
  qt6-base-dev qt6-svg-dev qt6-websockets-dev qt6-pdf-dev qt6-multimedia-dev qt6-connectivity-dev
  qcoro-qt6-dev qtkeychain-qt6-dev libqrencode-dev libzxing-dev libavahi-client-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  woff2 python3-fonttools fonts-dejavu-core
)
# Debian's npm, unless an npm is already there (a Node.js from elsewhere
# conflicts with Debian's package).
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The fonts the build embeds: .cache/fonts/ttf, listed in its fonts.txt (the
# build reads that list). Versions are pinned so every machine embeds the
# same files.
fonts=$root/.cache/fonts
if [ ! -f "$fonts/ttf/fonts.txt" ]; then
  echo "Making the theme's fonts in $fonts"
  mkdir -p "$fonts/npm"
  npm install --prefix "$fonts/npm" --no-audit --no-fund --ignore-scripts --no-save \
    @fontsource/outfit@5.3.0 geist@1.10.0
  rm -rf "$fonts/ttf.partial"
  # The system python3: it has Debian's fontTools, whatever else is on PATH.
  /usr/bin/python3 "$root/scripts/make_fonts.py" "$fonts/npm" "$fonts/ttf.partial"
  rm -rf "$fonts/ttf"
  mv "$fonts/ttf.partial" "$fonts/ttf"
fi
