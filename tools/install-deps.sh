#!/usr/bin/env bash
# Installs the Debian packages the game builds against, only when some are missing.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    libsdl2-dev libgles-dev libegl-dev libcairo2-dev librsvg2-dev libstb-dev
    nlohmann-json3-dev fonts-liberation2
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
