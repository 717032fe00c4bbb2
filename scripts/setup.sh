#!/usr/bin/env bash
# Installs every package the project needs to build, test and run, on Debian 12.
# Idempotent: when everything is already there it only checks and returns.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config git
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  libxml2-dev libzip-dev libcurl4-openssl-dev libssl-dev openssl
  xvfb x11-utils xauth libxcb1-dev imagemagick poppler-utils
  fonts-noto-cjk fonts-ipafont-gothic fonts-ipafont-mincho fonts-ocr-b
  7zip python3 python3-pyftpdlib python3-cryptography procps
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: these packages are missing and sudo is not available: ${missing[*]}" >&2; exit 1; }
  SUDO=sudo
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# The packaged Firebird service is not used: the project runs its own server on port 3051.
# Keep the package from starting the system-wide one where systemd would.
if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
  $SUDO systemctl mask firebird3.0.service >/dev/null 2>&1 || true
fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
