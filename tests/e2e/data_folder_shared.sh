#!/usr/bin/env bash
# One data folder, met from outside: a second game started on it while one runs, an
# import and an export while it runs, temporary files a killed save left, and a device
# clock set far back and forward between runs. Nothing is lost and the store stays whole.
set -uo pipefail
kiru=$1; out=$2
rm -rf "$out"; mkdir -p "$out"
fail() { echo "FAIL: $*"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
d="$out/data"
quiet=(--video none --audio off --fixed-step --scene EngineDemo)
# script NAME LINES...: a script file that runs a frame, then the lines, then quits.
script() { local f="$out/$1.kiru"; shift; printf 'frames 1\n' > "$f"; printf '%s\n' "$@" >> "$f"; printf 'quit\n' >> "$f"; echo "$f"; }

# A progress file to import, made in a folder of its own.
"$kiru" "${quiet[@]}" --data-dir "$out/other" --set-int StarWorld0Stage1=2 --script "$(script seed)" >/dev/null 2>&1 \
  || fail "the game did not run on a fresh folder"
"$kiru" --data-dir "$out/other" --export-progress "$out/progress.json" >/dev/null || fail "the first export failed"

# Temporary files of a save that was cut short go at the next start.
mkdir -p "$d"
printf 'half a sto' > "$d/prefs.json.tmp"
printf 'half' > "$d/achievements.json.tmp"
"$kiru" "${quiet[@]}" --data-dir "$d" --log "$out/first.log" --set-int starCurrency=7 &
pid=$!
# The waits are long (a minute) because a loaded machine starts the game slowly; each ends
# as soon as what it waits for is there.
for _ in $(seq 1200); do flock -n "$d/kiru.lock" true 2>/dev/null || break; sleep 0.05; done
flock -n "$d/kiru.lock" true 2>/dev/null && fail "the running game holds no lock on its data folder"
for _ in $(seq 1200); do grep -q "scene loaded" "$out/first.log" 2>/dev/null && break; sleep 0.05; done
grep -q "scene loaded" "$out/first.log" 2>/dev/null || fail "the first game loaded no scene within a minute"
[ -e "$d/prefs.json.tmp" ] || [ -e "$d/achievements.json.tmp" ] && fail "temporary files left by a kill are still there"
grep -q "left by an interrupted save, removed : prefs.json.tmp" "$out/first.log" || fail "the removal is not logged"

# A second game on the same folder says so and does not start.
"$kiru" "${quiet[@]}" --data-dir "$d" --script "$(script second)" >"$out/second.out" 2>"$out/second.err"
rc=$?; [ $rc -eq 1 ] || fail "a second game on the folder exits $rc, expected 1"
grep -q "another KIRU is running on the data folder" "$out/second.err" || fail "the second game does not say why: $(cat "$out/second.err")"
grep -q "passed" "$out/second.out" && fail "the second game ran its script"

# An import or export while the game runs is refused, and changes nothing.
"$kiru" --data-dir "$d" --import-progress "$out/progress.json" >"$out/import.out" 2>"$out/import.err"
rc=$?; [ $rc -eq 1 ] || fail "an import while the game runs exits $rc"
grep -q "another KIRU is running.*importing" "$out/import.err" || fail "the refused import says: $(cat "$out/import.err")"
grep -q "imported" "$out/import.out" && fail "a refused import says imported"
"$kiru" --data-dir "$d" --export-progress "$out/while.json" 2>"$out/export.err"
rc=$?; [ $rc -eq 1 ] || fail "an export while the game runs exits $rc"
grep -q "exporting" "$out/export.err" || fail "the refused export says: $(cat "$out/export.err")"
[ -e "$out/while.json" ] && fail "a refused export wrote its file"
ls "$d" | grep -q before-import && fail "a refused import made a copy of the store"

kill -TERM $pid; wait $pid; rc=$?; pid=
[ $rc -eq 0 ] || fail "the first game ended with $rc"
# Once it has gone, the import goes through and replaces the progress.
"$kiru" --data-dir "$d" --import-progress "$out/progress.json" >/dev/null || fail "the import after the game ended failed"
"$kiru" "${quiet[@]}" --data-dir "$d" --script "$(script after 'expect-int StarWorld0Stage1 2' 'expect-absent starCurrency')" >/dev/null 2>"$out/after.err" \
  || fail "after the import: $(cat "$out/after.err")"

# The device clock set far forward, far back, then between: every run's value stays,
# and the store is read whole each time (nothing restored or moved aside).
n=0
for when in "2099-12-31 23:59:59" "1971-01-01 00:00:00" "2040-06-15 12:00:00"; do
  n=$((n + 1))
  "$kiru" "${quiet[@]}" --data-dir "$d" --clock "$when" --log "$out/clock$n.log" --set-int "powerUp$n=$n" \
    --script "$(script clock$n 'expect-int StarWorld0Stage1 2')" >/dev/null 2>"$out/clock$n.err" \
    || fail "with the clock at $when: $(cat "$out/clock$n.err")"
  grep -Eq "damaged|previous good copy|brought into range" "$out/clock$n.log" && fail "with the clock at $when the store was not read whole"
done
"$kiru" "${quiet[@]}" --data-dir "$d" --script "$(script clocks 'expect-int powerUp1 1' 'expect-int powerUp2 2' 'expect-int powerUp3 3')" \
  >/dev/null 2>"$out/clocks.err" || fail "a value set under another clock was lost: $(cat "$out/clocks.err")"
ls "$d" | grep -Eq 'damaged|\.tmp$' && fail "the clock runs left damaged or temporary files: $(ls "$d")"
echo "data_folder_shared: ok"
