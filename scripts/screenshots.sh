#!/bin/sh
# Retakes the README's pictures of play: each from a staged copy of the assets
# (tools/docs/stage_shots.py), by the game itself in a 1280x720 virtual display.
#
#     scripts/screenshots.sh [build/release/hollowvigil]
set -eu
cd "$(dirname "$0")/.."
game=${1:-build/release/hollowvigil}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot POSE SCENE SECONDS FILE
shot() {
  python3 tools/docs/stage_shots.py "$1" "$work/assets-$1"
  mkdir -p "$work/data-$1"
  scripts/with-xvfb.sh 1280x720x24 "$game" --assets "$work/assets-$1" --start-scene "$2" \
    --data-dir "$work/data-$1" --screenshot "$4" --at "$3" --quit-after
}

shot house Gameplay 2 docs/screenshots/house.png
shot prompt Gameplay 2 docs/screenshots/prompt.png
shot hit Gameplay 7 docs/screenshots/hurt.png
shot settings MainMenu 1 docs/screenshots/settings.png
shot modes MainMenu 1 docs/screenshots/modes.png
