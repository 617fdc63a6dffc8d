#!/usr/bin/env bash
# The stage when the menu scene cannot be reached: the game's own assets with every scene
# but the menu, and the scripted stage of unreachable/stage_menu_unreachable.kiru.
set -euo pipefail
kiru=$1; src=$2; out=$3
rm -rf "$out"; mkdir -p "$out/root/assets/scenes" "$out/data"
for d in art audio fonts anim strings; do ln -s "$src/assets/$d" "$out/root/assets/$d"; done
ln -s "$src/data" "$out/root/data"
for f in "$src"/assets/scenes/*.json; do
  [ "$(basename "$f")" = MenuScene.json ] || ln -s "$f" "$out/root/assets/scenes/"
done
# The roulette's spin needs the connection: the local server's probe page answers it.
source "$src/tools/local_server.sh"
kiru_start_local_server "$out"
cd "$out"
KIRU_PROBE_URL="$KIRU_SERVER_HTTP/probe" KIRU_REWARDED_VIDEO=none SDL_AUDIODRIVER=dummy "$kiru" --assets "$out/root" --data-dir "$out/data" --log "$out/log.txt" \
  --video none --fixed-step --seed 1 --scene GameScene --set-int SelectedWorld=0 --set-int SelectedStage=0 \
  --set-int StageText=1 --script "$src/tests/e2e/unreachable/stage_menu_unreachable.kiru"
