#!/usr/bin/env bash
# Installs the Debian packages the game builds against, only when some are missing.
# With the argument `fuzz`, also what the fuzz harnesses need.
set -euo pipefail

packages=(
    g++ cmake make pkg-config
    libsdl2-dev libgles-dev libegl-dev libcairo2-dev librsvg2-dev libstb-dev
    nlohmann-json3-dev fonts-liberation2
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb
    desktop-file-utils dpkg-dev strace xdotool
    emscripten nodejs chromium
)
# `install-deps.sh fuzz`: also clang and its libFuzzer, for `make fuzz`.
if [ "${1:-}" = fuzz ]; then
    packages+=(clang libclang-rt-dev)
fi

# One query for all of them: a package that is not installed (or unknown) is missing.
installed=$(dpkg-query -W -f='${Status} ${Package}\n' "${packages[@]}" 2>/dev/null \
    | awk '$1 == "install" && $2 == "ok" && $3 == "installed" { print $4 }' || true)
missing=()
for p in "${packages[@]}"; do
    grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
