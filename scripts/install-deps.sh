#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the windowed game need, if missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libfmt-dev nlohmann-json3-dev libcpp-httplib-dev libcli11-dev librecast-dev
  libsdl2-dev libgles-dev libegl-dev libgl-dev libstb-dev fonts-dejavu-core
  xvfb xauth
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
