#!/usr/bin/env bash
# Installs what is missing, builds, and starts the configurator. On a machine
# without a display it shows the command-line tool instead.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$build" --target tessaril-cli
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): the configurator"
  echo "window cannot open here. The command-line tool works on the same core:"
  echo
  "$build/bin/tessaril-cli" help || true
  exit 0
fi
cmake --build "$build" --target tessaril
exec "$build/bin/tessaril"
