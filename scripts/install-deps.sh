#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# and any further packages named as arguments; does nothing when they are all
# present.
set -euo pipefail
PKGS=(cmake ninja-build g++ pkg-config ccache qt6-base-dev libqt6opengl6-dev qt6-charts-dev
      qt6-multimedia-dev qt6-translations-l10n libsqlite3-dev libxlsxwriter-dev
      libzip-dev libsodium-dev libpq-dev postgresql postgresql-client libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
      fonts-wqy-microhei poppler-utils unicode-data "$@")
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
