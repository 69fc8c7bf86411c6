#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need (with sudo when not root), and
# any further packages named as arguments.
set -euo pipefail

packages=(cmake ninja-build g++ ccache clang-format pkg-config python3 jq
          qt6-base-dev qt6-charts-dev qt6-svg-dev libgl-dev qt6-translations-l10n
          libpugixml-dev libcli11-dev nlohmann-json3-dev libxlsxwriter-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation xvfb xauth "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
