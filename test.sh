#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, then compiles everything again
# as a Release build with warnings as errors (the optimiser finds warnings the
# debug build cannot); the tests run once, in the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

# A compiler cache, when the machine has one, makes rebuilds cheap.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARIL_SANITIZE=ON "${launcher[@]}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

release=build/werror
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARIL_WERROR=ON "${launcher[@]}"
cmake --build "$release"
