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
until-log request sent! 10
settle 10
expect-scene MenuScene
SCRIPT
tried=0
for row in "${rows[@]}"; do
  IFS='|' read -r name path fault expected <<<"$row"
  d="$out/$name"; mkdir -p "$d/data"
  if [[ $fault == answer:* ]]; then
    control "$(python3 -c 'import json,sys; print(json.dumps({"path": sys.argv[1], "mode": "answer", "body": sys.argv[2]}))' "$path" "${fault#answer:}")" "$name"
  else
    control "{\"path\": \"$path\", \"mode\": \"$fault\"}" "$name"
  fi
  SDL_AUDIODRIVER=dummy KIRU_HTTP_TIMEOUT_MS=500 KIRU_PROBE_URL="$KIRU_SERVER_HTTP/probe" KIRU_API_BASE="$KIRU_SERVER_HTTP" \
  KIRU_PUSH_SENDER_ID=123456789012 KIRU_PUSH_REGISTRATION_ID=hostile-device KIRU_TIME_SERVICE_URL= \
    timeout 60 "$kiru" --video none --data-dir "$d/data" --log "$d/log.txt" --scene MenuScene --set-int LoginGuest=1 --fixed-step \
      --bench "$d/bench.txt" --script "$out/menu.kiru" >"$d/stdout" 2>"$d/stderr"
  rc=$?
  control "{\"path\": \"$path\", \"mode\": \"ok\"}" "$name"
  [ "$rc" -ne 124 ] || fail "$name: the game hung"
  [ "$rc" -eq 0 ] || fail "$name: exit status $rc: $(tail -3 "$d/stderr")"
  grep -qF -- "$expected" "$d/log.txt" || fail "$name: the log has no \"$expected\": $(grep -E 'isConnected|request sent' "$d/log.txt")"
  # Frames kept coming while the server misbehaved (the 500 ms timeout runs out in far more).
  python3 - "$d/bench.txt" "$name" <<'PY' || exit 1
import sys
walls = [int(l.split()[2]) / 1e9 for l in open(sys.argv[1]) if l.startswith("frame ")]
if len(walls) < 30 or max(walls) > 0.5:
    print("FAIL: %s: %d frames, the longest %.3f s" % (sys.argv[2], len(walls), max(walls, default=0)))
    sys.exit(1)
PY
  tried=$((tried + 1))
done
echo "hostile_servers: $tried hostile answers tried, the game kept its frames and every feature stayed idle"
