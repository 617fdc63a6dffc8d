#!/usr/bin/env bash
# The real game at its menu against a hostile local server, with a short request timeout
# (KIRU_HTTP_TIMEOUT_MS), under --fixed-step. Each row of the table turns one path into one fault: the server
# down, slow past the timeout, status 500, malformed, oversized or wrongly typed JSON,
# hostile pictures. Every row must leave the game running: it exits 0, its frames keep
# coming (the --bench figures: frames went on while the answers were awaited, and none
# was held longer than a request's timeout) and the feature that asked logs its own idle outcome.
# A feature that talks to the server adds its rows: PATH, the fault, what its log says.
set -uo pipefail
kiru=$1; src=$2; out=$3
rm -rf "$out"; mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }
source "$src/tools/local_server.sh"
kiru_start_local_server "$out/server" --slow 2

control() {  # control JSON: changes how the server answers
  python3 - "$KIRU_SERVER_HTTP/__control" "$1" <<'PY' || fail "the local server refused $2"
import sys, urllib.request
urllib.request.urlopen(urllib.request.Request(sys.argv[1], data=sys.argv[2].encode(), method="POST"), timeout=5).read()
PY
}

probe=/probe
reg=/apinotif/register.php
# NAME|PATH|FAULT|LOG LINE THE FEATURE WRITES. FAULT is a mode of the server, or
# "answer:BODY" for that exact body (a wrongly typed answer) with status 200.
rows=(
  "everything-down|*|down|isConnected : false"
  "probe-down|$probe|down|isConnected : false"
  "probe-slow|$probe|slow|isConnected : false"
  "probe-500|$probe|status500|isConnected : false"
  "probe-oversized|$probe|oversized|isConnected : false"
  "probe-malformed|$probe|malformed|isConnected : true"
  "probe-json-number|$probe|answer:7|isConnected : true"
  "probe-picture|$probe|huge-picture|isConnected : true"
  "register-down|$reg|down|request sent! : "
  "register-slow|$reg|slow|request sent! : "
  "register-500|$reg|status500|request sent! : HTTP status 500"
  "register-oversized|$reg|oversized|request sent! : "
  "register-malformed|$reg|malformed|request sent! : {\"timestamp\": 86400, \"banner1\": "
  "register-json-array|$reg|answer:[{\"status\":[null]}]|request sent! : [{\"status\":[null]}]"
  "register-truncated-picture|$reg|truncated-picture|request sent! : "
  "register-gif|$reg|wrong-type-picture|request sent! : GIF89a"
)

cat > "$out/menu.kiru" <<'SCRIPT'
until-log request sent! 60
settle 60
expect-scene MenuScene
SCRIPT
# run_row NAME DIR: one run of the game against the server as set; its exit status is 124
# when it hung.
run_row() {
  SDL_AUDIODRIVER=dummy KIRU_HTTP_TIMEOUT_MS=500 KIRU_PROBE_URL="$KIRU_SERVER_HTTP/probe" KIRU_API_BASE="$KIRU_SERVER_HTTP" \
  KIRU_PUSH_SENDER_ID=123456789012 KIRU_PUSH_REGISTRATION_ID=hostile-device KIRU_TIME_SERVICE_URL= \
    timeout 180 "$kiru" --video none --data-dir "$2/data" --log "$2/log.txt" --scene MenuScene --set-int LoginGuest=1 --fixed-step \
      --bench "$2/bench.txt" --script "$out/menu.kiru" >"$2/stdout" 2>"$2/stderr"
}
# frames_kept NAME DIR: frames kept coming while the server misbehaved: at least 30, and
# none longer than the request's 500 ms timeout (a request awaited on the frame's own
# thread holds one frame for all of it). Says what it saw when they did not.
frames_kept() {
  python3 - "$2/bench.txt" "$1" <<'PY'
import sys
walls = [int(l.split()[2]) / 1e9 for l in open(sys.argv[1]) if l.startswith("frame ")]
if len(walls) < 30 or max(walls) > 0.5:
    print("%s: %d frames, the longest %.3f s" % (sys.argv[2], len(walls), max(walls, default=0)))
    sys.exit(1)
PY
}
tried=0
for row in "${rows[@]}"; do
  IFS='|' read -r name path fault expected <<<"$row"
  if [[ $fault == answer:* ]]; then
    control "$(python3 -c 'import json,sys; print(json.dumps({"path": sys.argv[1], "mode": "answer", "body": sys.argv[2]}))' "$path" "${fault#answer:}")" "$name"
  else
    control "{\"path\": \"$path\", \"mode\": \"$fault\"}" "$name"
  fi
  # A frame held by the request is held at every run; one held by a loaded machine (another
  # process had the core) is chance. So a row whose frames did not keep up runs again, on a
  # fresh folder, up to three times, and fails only when every run held a frame. Its exit,
  # hang and log line must be right at every run.
  seen=()
  for attempt in 1 2 3; do
    d="$out/$name"; [ "$attempt" -eq 1 ] || d="$out/$name.again$attempt"
    rm -rf "$d"; mkdir -p "$d/data"
    run_row "$name" "$d"; rc=$?
    [ "$rc" -ne 124 ] || fail "$name: the game hung"
    [ "$rc" -eq 0 ] || fail "$name: exit status $rc: $(tail -3 "$d/stderr")"
    grep -qF -- "$expected" "$d/log.txt" || fail "$name: the log has no \"$expected\": $(grep -E 'isConnected|request sent' "$d/log.txt")"
    if said=$(frames_kept "$name" "$d"); then seen=(); break; fi
    seen+=("$said")
    echo "hostile_servers: $said; running it again" >&2
  done
  [ ${#seen[@]} -eq 0 ] || fail "$name: a frame was held at every run: ${seen[*]}"
  control "{\"path\": \"$path\", \"mode\": \"ok\"}" "$name"
  tried=$((tried + 1))
done
echo "hostile_servers: $tried hostile answers tried, the game kept its frames and every feature stayed idle"
