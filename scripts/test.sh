#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. With --sanitize the suite
# also runs once in the address + undefined-behaviour sanitizer build, and the tests of work on
# other threads (label "thread") in the thread-sanitizer build, which builds only hv_tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset=release
[[ "${CI:-}" == "true" ]] && preset=ci
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
build/$preset/hollowvigil --check-scenes
build/$preset/hollowvigil --headless --frames 600
if [[ "${1:-}" == "--sanitize" ]]; then
  spreset=sanitize
  [[ "${CI:-}" == "true" ]] && spreset=ci-sanitize
  cmake --preset "$spreset" >/dev/null
  cmake --build --preset "$spreset"
  ctest --preset "$spreset"
  tpreset=tsan
  [[ "${CI:-}" == "true" ]] && tpreset=ci-tsan
  cmake --preset "$tpreset" >/dev/null
  cmake --build --preset "$tpreset"
  ctest --preset "$tpreset" -L thread
fi
