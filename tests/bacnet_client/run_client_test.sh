#!/usr/bin/env bash
# A published BACnet/IP client from the npm registry, pinned by package-lock.json,
# reads the converter that tessaril-sim simulates for the compiled example project
# and finds its object list, names, types and units equal to the project's EDE
# file: the simulator speaks real BACnet, not only this project's own codec.
#
#   run_client_test.sh BIN_DIR WORK_DIR
#
# The client is installed into WORK_DIR with `npm ci` (again only when the lock
# file changed). Everything talks unicast on loopback addresses.
set -euo pipefail

bin=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
device_ip=127.0.0.26
client_ip=127.0.0.27

fail() {
  echo "FAILED: $*" >&2
  echo "0 passed, 1 failed"
  exit 1
}

command -v node >/dev/null && command -v npm >/dev/null || fail "node and npm are needed to run the BACnet client"

mkdir -p "$work"
if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" || [ ! -d "$work/node_modules/@bacnet-js/client" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$work/"
  (cd "$work" && npm ci --no-audit --no-fund --loglevel=error) ||
    fail "the pinned BACnet client could not be installed from the npm registry (npm ci in $work)"
fi
cp "$here/read_device.js" "$work/"

scratch=$(mktemp -d)
simulator=
cleanup() {
  if [ -n "$simulator" ]; then
    kill "$simulator" 2>/dev/null || true
    wait "$simulator" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

mkdir -p "$scratch/project"
cp -r "$source_dir/examples/building/." "$scratch/project/"
"$bin/tessaril-cli" compile "$scratch/project" >/dev/null || fail "the example project does not compile"
"$bin/tessaril-cli" ede "$scratch/project" "$scratch/objects.csv" || fail "the EDE file cannot be written"

# The simulator on a free port: a port taken by something else makes it end at once.
port=
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  candidate=$((20000 + RANDOM % 30000))
  "$bin/tessaril-sim" bacnet --ip "$device_ip" --port "$candidate" --bin "$scratch/project/bin" >"$scratch/sim.log" 2>&1 &
  simulator=$!
  for wait in $(seq 100); do
    grep -q listening "$scratch/sim.log" && break
    kill -0 "$simulator" 2>/dev/null || break
    sleep 0.1
  done
  if grep -q listening "$scratch/sim.log"; then
    port=$candidate
    break
  fi
  wait "$simulator" 2>/dev/null || true
  simulator=
done
[ -n "$port" ] || fail "tessaril-sim bacnet did not start: $(cat "$scratch/sim.log")"

instance=$(sed -n 's/^bacnet device \([0-9]*\) listening.*/\1/p' "$scratch/sim.log")
status=0
node "$work/read_device.js" --device "$device_ip:$port" --instance "$instance" --ede "$scratch/objects.csv" \
  --bind "$client_ip" || status=$?
exit "$status"
