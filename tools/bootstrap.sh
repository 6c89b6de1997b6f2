# Sourced by ./play.sh and ./test.sh: brings a fresh Debian or Ubuntu machine to where `make` runs.
# It needs only a POSIX shell, and sudo when not run as root; everything else the build needs is
# installed by `make` itself (tools/install-deps.sh).

missing=""
for tool in make bash; do
    command -v "$tool" > /dev/null 2>&1 || missing="$missing $tool"
done

if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then
        sudo=""
    elif command -v sudo > /dev/null 2>&1; then
        sudo="sudo"
    else
        echo "noodlemarch: these tools are missing:$missing; install them as root (apt-get install$missing)" >&2
        exit 1
    fi
    echo "Installing missing tools:$missing"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    # shellcheck disable=SC2086 # one word per tool
    $sudo apt-get install -y -qq --no-install-recommends $missing
fi
