#!/usr/bin/env bash
# --check-data passes on the shipped files and fails, naming the place, on damaged copies.
set -euo pipefail
kiru=$1; src=$2; out=$3
rm -rf "$out"; mkdir -p "$out"
fail() { echo "FAIL: $*"; exit 1; }
expect_bad() {  # name, expected text in the message
  local msg
  if msg=$("$kiru" --check-data --assets "$out/copy" 2>&1); then fail "$1: --check-data passed"; fi
  echo "$1: $msg" | head -1
  grep -q -- "$2" <<<"$msg" || fail "$1: message does not name $2"
}
fresh() { rm -rf "$out/copy"; mkdir -p "$out/copy"; cp -r "$src/assets" "$src/data" "$out/copy/"; }

fresh
"$kiru" --check-data --assets "$out/copy" >/dev/null || fail "the shipped data does not pass"

fresh; printf '{ "objects": [ { "name": "A", ' > "$out/copy/assets/scenes/EngineDemo.json"
expect_bad "broken JSON" "EngineDemo.json"
fresh; sed -i 's/"OnBtn_Open"/"OnBtn_Nope"/' "$out/copy/assets/scenes/EngineDemo.json"
expect_bad "unknown handler" "OnBtn_Nope"
fresh; sed -i 's|"Canvas/DemoPanel"|"Canvas/NoPanel"|' "$out/copy/assets/scenes/EngineDemo.json"
expect_bad "missing reference" "Canvas/NoPanel"
fresh; sed -i 's/"events": \[.*\]/"events": []/' "$out/copy/assets/anim/panel_close.json"
expect_bad "close clip without ChangeMenu" "ChangeMenu"
fresh; python3 - "$out/copy/data/LevelData.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["world3"][4]["answer"] = "kerak telor"
json.dump(d, open(p, "w"))
PY
expect_bad "lower-case answer" "world3"
echo "check_data_damaged: all damaged copies were refused"
