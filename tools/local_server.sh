# Sourced by ./play and the end-to-end tests.
# kiru_start_local_server DIR [ARGS...]: starts tools/local_server.py on free loopback ports,
# its record, ports and test certificate in DIR (ARGS go to the server), and waits until it
# listens. Sets KIRU_SERVER_PID and the base addresses KIRU_SERVER_HTTP and KIRU_SERVER_HTTPS;
# the certificate to trust is DIR/tls/cert.pem. The server ends with the shell that started it:
# the function sets an EXIT trap that stops it (a caller that sets its own stops it there).
kiru_start_local_server() {
  local dir=$1; shift
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  mkdir -p "$dir"
  python3 "$here/local_server.py" --port-file "$dir/ports.json" --record "$dir/record.jsonl" \
    --tls-dir "$dir/tls" "$@" >/dev/null &
  KIRU_SERVER_PID=$!
  trap 'kill $KIRU_SERVER_PID 2>/dev/null || true' EXIT
  local _
  for _ in $(seq 200); do [ -s "$dir/ports.json" ] && break; sleep 0.05; done
  if [ ! -s "$dir/ports.json" ]; then
    echo "kiru: the local server did not start" >&2
    return 1
  fi
  local port
  port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["http"])' "$dir/ports.json")
  KIRU_SERVER_HTTP="http://127.0.0.1:$port"
  port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["https"])' "$dir/ports.json")
  KIRU_SERVER_HTTPS="https://127.0.0.1:$port"
}
