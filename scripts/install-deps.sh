#!/usr/bin/env bash
# Installs the Debian packages Kelvaron needs to build, run and test.
# Idempotent and quick when everything is present: only missing packages
# reach apt-get.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev libisal-dev libxlsxwriter-dev
  fonts-urw-base35 fonts-liberation
  python3 python3-xlrd python3-xlwt python3-openpyxl
  libreoffice-calc-nogui libreoffice-draw-nogui poppler-utils
  clang libclang-rt-14-dev
  xvfb xdotool x11-apps imagemagick
  dpkg-dev file desktop-file-utils appstream lintian man-db
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
