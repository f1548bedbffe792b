#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need, if missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev
          qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          libcups2-dev cups xvfb xauth xdotool x11-utils openbox wmctrl attr hyperfine libglib2.0-bin
          debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  echo "Installiere: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
