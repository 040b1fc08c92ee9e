# Sourced by the timing scripts: a scratch folder ($work) and a private Xvfb started on demand,
# both gone when the script ends.
# Usage: source tools/private-xvfb.sh NAME; start_server WIDTHxHEIGHT; ...; stop_server
work=$(mktemp -d "/tmp/$1-XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {  # $1 = WIDTHxHEIGHT; sets DISPLAY and server
  Xvfb -displayfd 1 -screen 0 "$1x24" -nolisten tcp -noreset > "$work/display" 2>/dev/null &
  server=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$work/display")"
}

stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  server=""
}
