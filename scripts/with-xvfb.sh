#!/usr/bin/env bash
# Runs a command in a virtual display of its own: with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARG...]
# Xvfb picks a free display number itself (-displayfd) and says which, so runs started at the
# same moment never end up on one server, as two "xvfb-run -a" can (and then one loses its
# display when the other's server exits).
set -euo pipefail
if [[ $# -lt 2 ]]; then
  echo "usage: $0 WIDTHxHEIGHTxDEPTH COMMAND [ARG...]" >&2
  exit 2
fi
screen="$1"
shift
dir="$(mktemp -d)"
pid=""
cleanup() {
  if [[ -n "$pid" ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
pid=$!
if ! read -r -t 20 number <"$dir/display"; then
  echo "with-xvfb: the virtual display did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
