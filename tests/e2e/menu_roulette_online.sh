#!/usr/bin/env bash
# The star roulette of the menu against the local server's probe page: online, its button
# opens the wheel's panel (a screenshot, with the focus ring); closing it records the time
# and the button waits its two hours.
set -euo pipefail
kiru=$1; src=$2; out=$3
rm -rf "$out"; mkdir -p "$out/data"
source "$src/tools/local_server.sh"
kiru_start_local_server "$out"

cat > "$out/script.kiru" <<'SCRIPT'
wait 2
expect-log isConnected : true
press openRouletteStar
wait 0.5
expect-visible RouletteStarMenu
shot menu_roulette_star.png
press OnBtn_Close RouletteStarMenu
wait 0.4
expect-hidden RouletteStarMenu
expect-str lastUseRouletteStar 2026-12-23 09:30:02
press openRouletteStar
wait 0.4
expect-hidden RouletteStarMenu
shot menu_roulette_waiting.png
SCRIPT
cd "$out"
KIRU_PROBE_URL="$KIRU_SERVER_HTTP/probe" SDL_AUDIODRIVER=dummy \
  "$kiru" --video offscreen --fixed-step --data-dir "$out/data" --log "$out/log.txt" --scene MenuScene \
          --set-int LoginGuest=1 --clock "2026-12-23 09:30:00" --script "$out/script.kiru"
