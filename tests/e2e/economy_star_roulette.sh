#!/usr/bin/env bash
# The star roulette of the menu against the local server's probe page, as a player spins
# it: the watch-ad button shows the house video and unlocks the wheel, a downward drag
# spins it (screenshots mid-spin and of the prize), the prize panel adds the stars, and
# closing it brings the wheel back, locked. The daily reminder and the roulette's are both
# kept in reminders.json; a second start of the menu keeps both.
set -euo pipefail
kiru=$1; src=$2; out=$3
rm -rf "$out"; mkdir -p "$out/data"
source "$src/tools/local_server.sh"
kiru_start_local_server "$out"

cat > "$out/spin.kiru" <<'SCRIPT'
until-log isConnected : true
wait 1
press openRouletteStar
wait 0.6
expect-visible WatchAdButton
shot star_locked.png
press _spinWatchAd
expect-log rewarded video : shown
wait 1
shot video.png
until-log rewarded video : closed 20
expect-hidden WatchAdButton
drag Wheel 0 -160
expect-log do_spin_roulette_star
wait 3
shot star_spin.png
until-visible GetPrizeMenu 12
wait 0.6
expect-log star roulette prize
shot star_prize.png
expect-int prizeCode 0
press OnBtn_Close GetPrizeMenu
wait 0.6
expect-visible RouletteStarMenu
expect-visible WatchAdButton
shot star_again.png
key Escape
wait 0.6
expect-hidden RouletteStarMenu
quit
SCRIPT
cd "$out"
KIRU_PROBE_URL="$KIRU_SERVER_HTTP/probe" SDL_AUDIODRIVER=dummy \
  "$kiru" --video offscreen --fixed-step --seed 3 --data-dir "$out/data" --log "$out/log.txt" --scene MenuScene \
          --set-int LoginGuest=1 --set-int starCurrency=10 --clock "2026-12-23 09:30:00" --script "$out/spin.kiru"
# The stars came in once: 10 and the prize's 1 to 4.
stars=$(grep -o '"starCurrency": *[0-9]*' data/prefs.json | grep -o '[0-9]*$')
[ "$stars" -ge 11 ] && [ "$stars" -le 14 ] || { echo "starCurrency $stars after one spin" >&2; exit 1; }
grep -q '"roulette_star"' data/reminders.json || { echo "no star roulette reminder" >&2; cat data/reminders.json >&2; exit 1; }
grep -q '"daily"' data/reminders.json || { echo "no daily reminder" >&2; exit 1; }
grep -q 'Come play play, Don’t shy shy' data/reminders.json
grep -q 'roulette_star_event' data/analytics.log

# A second start of the menu sets the daily reminder again and keeps the roulette's.
cat > "$out/again.kiru" <<'SCRIPT'
wait 1
expect-log SetRepeatingNotification : id 1, delay 86400000 ms, repeat 0 ms
quit
SCRIPT
KIRU_PROBE_URL= SDL_AUDIODRIVER=dummy \
  "$kiru" --video none --fixed-step --data-dir "$out/data" --log "$out/log2.txt" --scene MenuScene \
          --set-int LoginGuest=1 --clock "2026-12-23 10:00:00" --script "$out/again.kiru"
grep -q '"roulette_star"' data/reminders.json || { echo "the menu's start removed the roulette reminder" >&2; exit 1; }
grep -q '"due": "2026-12-24 10:00:0' data/reminders.json || { echo "daily reminder not moved" >&2; cat data/reminders.json >&2; exit 1; }
echo ok
