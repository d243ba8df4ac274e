#!/usr/bin/env bash
# Installs the Debian packages that build and test the program, when any is missing.
# As root it installs them with apt-get; otherwise it prints the apt-get line and stops.
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libxcb1-dev libqscintilla2-qt6-dev qt6-serialport-dev
          qt6-multimedia-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          fonts-dejavu-core ccache poppler-utils desktop-file-utils openbox fluxbox icewm xfwm4 metacity jwm
          dbus-daemon xdotool x11-utils)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

line="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}"
  echo "Install them as root with:"
  echo "  sudo sh -c '$line'"
  exit 1
fi
echo "Installing: ${missing[*]}"
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
