#!/usr/bin/env bash
# Installs what is missing, builds the release game and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hollowvigil
exec build/release/hollowvigil "$@"
