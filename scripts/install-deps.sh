#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Tovra needs.
# Skips apt entirely when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache mold pkg-config python3 git
  libsqlite3-dev nlohmann-json3-dev libicu-dev libssl-dev libsodium-dev
  libcpp-httplib-dev libasio-dev libzstd-dev zstd zlib1g-dev libzip-dev libfmt-dev
  qt6-base-dev qt6-svg-dev qt6-websockets-dev qt6-pdf-dev qt6-multimedia-dev qt6-connectivity-dev
  qcoro-qt6-dev qtkeychain-qt6-dev libqrencode-dev libzxing-dev libavahi-client-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
