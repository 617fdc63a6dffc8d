#!/usr/bin/env bash
# Kills the real game with SIGKILL at random moments around its saves (it writes the
# store when its first scene loads) and checks after each kill that the store is
# whole: it parses, the next run loads it without a damaged-file warning, and no
# round whose save had completed is lost.
set -uo pipefail
kiru=$1; out=$2
rm -rf "$out"; mkdir -p "$out/data"
fail() { echo "FAIL: $*"; exit 1; }
printf 'frames 100000\n' > "$out/idle.kiru"
committed=0
for round in $(seq 1 30); do
  "$kiru" --video none --audio off --data-dir "$out/data" --scene EngineDemo --set-int kill_round="$round" \
          --script "$out/idle.kiru" >/dev/null 2>&1 &
  pid=$!
  # Somewhere from before the store is opened to well after the first save; most
  # rounds aim at the first few tens of milliseconds, where the save happens.
  if [ $((round % 3)) -eq 0 ]; then delay=$((RANDOM % 250)); else delay=$((RANDOM % 60)); fi
  sleep "0.$(printf '%03d' "$delay")"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ -f "$out/data/prefs.json" ]; then
    value=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["int"].get("kill_round", 0))' "$out/data/prefs.json") \
      || fail "round $round: prefs.json does not parse after a kill"
    [ "$value" -ge "$committed" ] || fail "round $round: the store went back from round $committed to $value"
    committed=$value
  fi
  if [ "$committed" -gt 0 ]; then
    printf 'expect-int kill_round %s\nquit\n' "$committed" > "$out/check.kiru"
    "$kiru" --video none --audio off --data-dir "$out/data" --scene EngineDemo --log "$out/check.log" \
            --script "$out/check.kiru" >/dev/null 2>"$out/check.err" || fail "round $round: $(cat "$out/check.err")"
    grep -q "damaged" "$out/check.log" && fail "round $round: the store was damaged"
    rm -f "$out/check.log"
  fi
done
[ "$committed" -gt 0 ] || fail "no round ever completed its save (is the game starting?)"
echo "kill_during_saves: 30 kills, the store stayed whole (last committed round $committed)"
