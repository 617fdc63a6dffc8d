#!/usr/bin/env bash
# Playthroughs of the real game as a player meets it, from the start scene with a fresh
# data folder, offscreen, against the local server (API, probe page, time service, ad
# server): playthrough/first_hour.kiru, then playthrough/second_sitting.kiru on the same
# folder (a second start), and playthrough/modes.kiru on a folder that imported a finished
# Normal mode. Each leaves its screenshots in OUT/<name>/ and the store is checked after it.
# The scripts skip (undrawn) only within a scene and draw every scene change: a frame drawn
# after a change that was skipped keeps pixels of the scene before it.
# Usage: playthroughs.sh KIRU SOURCE OUT [WIDTHxHEIGHT]
set -euo pipefail
kiru=$1; src=$2; out=$3; size=${4:-1280x720}
rm -rf "$out"; mkdir -p "$out/data" "$out/modes_data"
source "$src/tools/local_server.sh"
kiru_start_local_server "$out/server" --time-key LOCALKEY0000
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  KIRU_API_BASE="$KIRU_SERVER_HTTP" KIRU_PROBE_URL="$KIRU_SERVER_HTTPS/probe" \
  KIRU_TIME_SERVICE_URL="$KIRU_SERVER_HTTPS/time" KIRU_TIME_SERVICE_KEY=LOCALKEY0000 \
  KIRU_NATIVE_AD_SERVER="$KIRU_SERVER_HTTPS" KIRU_CA_FILE="$out/server/tls/cert.pem"
fail() { echo "FAIL: $*" >&2; exit 1; }

play() {  # name data-folder
  local name=$1 data=$2 t0
  mkdir -p "$out/$name"
  t0=$(date +%s%N)
  (cd "$out/$name" && "$kiru" --video offscreen --size "$size" --fixed-step --seed 1 --clock "2026-12-23 12:00:00" \
     --data-dir "$data" --log "$out/$name/log.txt" --script "$src/tests/e2e/playthrough/$name.kiru") \
    || fail "$name (its log: $out/$name/log.txt)"
  printf '%s: %d.%d s, %s screenshots in %s\n' "$name" $(( ($(date +%s%N) - t0) / 1000000000 )) $(( ($(date +%s%N) - t0) / 100000000 % 10 )) \
    "$(ls "$out/$name"/*.png | wc -l)" "$out/$name"
}

# The store as the game left it: one value, or nothing.
stored() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["int"].get(sys.argv[2], ""))' "$1/prefs.json" "$2"; }

play first_hour "$out/data"
for s in 0 1 2 3 4 5 6 7 8 9; do
  [ "$(stored "$out/data" StarWorld0Stage$s)" = 3 ] || fail "world 1 stage $((s + 1)) is not stored with 3 stars"
done
[ "$(stored "$out/data" unlockWorld1)" = 1 ] || fail "world 2 is not stored as open"

play second_sitting "$out/data"
[ "$(stored "$out/data" StarWorld1Stage0)" = 3 ] || fail "world 2 stage 1 is not stored with 3 stars"
[ "$(stored "$out/data" StarWorld0Stage9)" = 3 ] || fail "the second start lost world 1"
[ "$(stored "$out/data" totalTambahSoal)" = 4 ] || fail "the question sent is not counted"
grep -q '"question": "Apa nama tarian khas Aceh"' "$out/server/record.jsonl" 2>/dev/null \
  || grep -q 'Apa nama tarian khas Aceh' "$out/server/record.jsonl" || fail "the maker's server did not receive the question"

# A finished Normal mode brought from another computer: every stage won but the last,
# every world and comic open; Random's stars the same (its stages open with Normal's).
python3 - "$out/normal_done.json" <<'PY'
import json, sys
ints = {"firstPlay": 0, "WorldComic": 15, "starCurrency": 120}
for w in range(15):
    for s in range(10):
        ints[f"StarWorld{w}Stage{s}"] = 3
        ints[f"GilaMode/Star/W{w}L{s}"] = 3
ints["StarWorld14Stage9"] = 0
ints["GilaMode/Star/W14L9"] = 0
for n in range(1, 15):
    ints[f"unlockWorld{n}"] = n
json.dump({"format": "kiru-prefs-1", "kind": "kiru-progress-1", "int": ints}, open(sys.argv[1], "w"), indent=1)
PY
"$kiru" --data-dir "$out/modes_data" --import-progress "$out/normal_done.json" > "$out/import.txt" \
  || fail "the finished Normal mode was not imported: $(cat "$out/import.txt")"
play modes "$out/modes_data"
[ "$(stored "$out/modes_data" GilaMode/UnlockValue)" = 1 ] || fail "Random mode is not stored as open"
[ "$(stored "$out/modes_data" EnglishMode/UnlockValue)" = 1 ] || fail "English mode is not stored as open"
[ "$(stored "$out/modes_data" EnglishMode/Star/W0L0)" = 3 ] || fail "English world 1 stage 1 is not stored"
echo "playthroughs: ok"
