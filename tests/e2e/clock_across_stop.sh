#!/usr/bin/env bash
# The device clock stays with the wall clock while the game is stopped (SIGSTOP for 4 s):
# cooldowns and reminders count real time, though game time is capped per frame. The one
# test that waits real seconds, since it is about the wall clock.
set -uo pipefail
kiru=$1; out=$2
rm -rf "$out"; mkdir -p "$out"
fail() { echo "FAIL: $*"; cat "$out/err" 2>/dev/null; exit 1; }
# 5 s of game time; with the stop, at least 8.6 s of wall time pass before the check.
printf 'wait 5\nexpect-clock 2030-01-01 00:00:08 600\n' > "$out/s.kiru"
"$kiru" --video none --data-dir "$out/d" --log "$out/log.txt" --clock "2030-01-01 00:00:00" \
  --scene EngineDemo --script "$out/s.kiru" >"$out/out" 2>"$out/err" &
pid=$!
# The stop must fall inside the scripted wait: once the scene is loaded, the 5 s of game
# time run. A loaded machine can take long to start the game, so this waits up to two
# minutes for it, and ends as soon as the scene is there (or the game has gone).
for _ in $(seq 2400); do
  grep -q "scene loaded" "$out/log.txt" 2>/dev/null && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
grep -q "scene loaded" "$out/log.txt" 2>/dev/null || { kill $pid 2>/dev/null; fail "the game did not start"; }
kill -STOP $pid 2>/dev/null || { wait $pid; fail "the game ended before the stop"; }
# Stopped before its check ran, or the test proves nothing (5 s of game time is far more
# than this shell needs to see the line, but say so plainly if it ever is not).
grep -q "passed\|FAIL" "$out/out" "$out/err" 2>/dev/null && { kill -CONT $pid; wait $pid; fail "the script ended before the stop"; }
sleep 4
kill -CONT $pid
wait $pid; rc=$?
[ $rc -eq 0 ] || fail "the device clock lost the stop (exit $rc)"
echo "clock_across_stop: the device clock kept the wall clock across the stop"
