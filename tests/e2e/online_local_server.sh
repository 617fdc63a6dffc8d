#!/usr/bin/env bash
# The real game against the local server: the push registration is reported once with
# the installation's id (URL-encoded, arriving whole), through the composition root's services.
set -euo pipefail
kiru=$1; src=$2; out=$3
rm -rf "$out"; mkdir -p "$out/data"
source "$src/tools/local_server.sh"
kiru_start_local_server "$out"

cat > "$out/script.kiru" <<'SCRIPT'
frames 5
expect-log Registering GCM
wait 1
expect-log Sending Registration ID to Database
wait 3
expect-log request sent! : registered
SCRIPT
KIRU_API_BASE="$KIRU_SERVER_HTTP" KIRU_PUSH_SENDER_ID=123456789012 KIRU_PUSH_REGISTRATION_ID='id with&odd=chars' \
  "$kiru" --video none --data-dir "$out/data" --log "$out/log.txt" --scene EngineDemo --script "$out/script.kiru"
python3 - "$out/record.jsonl" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
reg = [r for r in rows if r["path"] == "/apinotif/register.php"]
assert len(reg) == 1, reg
assert reg[0]["args"] == {"idgame": "KIRU", "deviceid": "id with&odd=chars"}, reg[0]
print("registration reported once:", reg[0]["query"])
PY
