#!/usr/bin/env bash
# The power-up roulette of the stage, scripted: online against the local server's probe
# page (online/stage_roulette_prize.kiru) and offline (online/stage_roulette_offline.kiru).
set -euo pipefail
kiru=$1; src=$2; out=$3
rm -rf "$out"; mkdir -p "$out/data" "$out/offline"
source "$src/tools/local_server.sh"
kiru_start_local_server "$out"
cd "$out"
stage=(--fixed-step --seed 1 --scene GameScene --set-int SelectedWorld=0 --set-int SelectedStage=0 --set-int StageText=1)
KIRU_PROBE_URL="$KIRU_SERVER_HTTP/probe" KIRU_REWARDED_VIDEO=none SDL_AUDIODRIVER=dummy \
  "$kiru" --video offscreen --data-dir "$out/data" --log "$out/log.txt" "${stage[@]}" \
          --script "$src/tests/e2e/online/stage_roulette_prize.kiru"
cd "$out/offline"
KIRU_PROBE_URL= SDL_AUDIODRIVER=dummy \
  "$kiru" --video offscreen --data-dir "$out/offline" --log "$out/offline/log.txt" "${stage[@]}" \
          --script "$src/tests/e2e/online/stage_roulette_offline.kiru"
