#!/usr/bin/env bash
# Installs the browser tests' npm client (puppeteer-core, pinned in tests/web/package-lock.json)
# when it is missing. It drives the system's chromium; no browser is downloaded.
set -euo pipefail
dir=$(cd "$(dirname "$0")/../../tests/web" && pwd)
if [ -f "$dir/node_modules/puppeteer-core/package.json" ]; then exit 0; fi
if ! command -v npm > /dev/null; then
    # Debian's nodejs comes without its client; other builds of it (NodeSource's) bring their own.
    echo "Installing npm"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
fi
echo "Installing the browser tests' npm packages in tests/web"
cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
