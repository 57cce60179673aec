#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test; beside the tests, compiles the
# libraries, the programs and the benchmarks again as a Release build (the
# optimiser finds warnings the debug build cannot). The tests run once, in the
# sanitizer build; both builds treat warnings as errors. Each step says what it
# cost.
set -euo pipefail
cd "$(dirname "$0")"

# Runs a step under bash's clock: its wall time and the CPU time of all it started.
step() {
  local TIMEFORMAT="$1: %0R s wall, %0U s user + %0S s system"
  shift
  time "$@"
}

step "installing" tools/install-deps.sh

# A compiler cache, when the machine has one, makes rebuilds cheap, file by file.
# Without one (a fresh machine) the sanitizer build is made cheaper from nothing:
# precompiled headers, and each subsystem of a library compiled as one file (a
# unity build, as the Release pass always is, so a clash of names shows in both).
launcher=()
fresh=ON
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fresh=OFF
fi

# Sanitizer reports need only the line tables (-g1), not the full debug information.
# The benchmarks are compiled by the Release pass.
build=build/sanitize
sanitizer_build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DTESSARIL_SANITIZE=ON -DTESSARIL_WERROR=ON -DTESSARIL_BENCH=OFF \
    -DTESSARIL_PCH="$fresh" -DTESSARIL_UNITY="$fresh" "${launcher[@]}"
  cmake --build "$build"
}
step "sanitizer build" sanitizer_build

# The Release pass compiles what ships and the benchmarks, not the tests (built
# and run in the sanitizer build). It runs beside the tests at the lowest
# priority, on the processor time they leave while they wait on the programs
# they start, and its output follows theirs.
release=build/release-werror
release_log=build/release-werror.log
release_build() {
  renice -n 19 -p "$BASHPID" >/dev/null
  cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARIL_WERROR=ON \
    -DTESSARIL_TESTS=OFF -DTESSARIL_UNITY=ON -DTESSARIL_PCH="$fresh" "${launcher[@]}"
  cmake --build "$release"
}
( step "release build" release_build ) >"$release_log" 2>&1 &
release_pid=$!

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
tests_log=build/sanitize-tests.log
tests_status=0
step "tests" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" | tee "$tests_log" ||
  tests_status=$?

release_status=0
wait "$release_pid" || release_status=$?
cat "$release_log"

# The outcome of both, the tests' own summary last.
if ((release_status)); then
  echo "Release build: FAILED (exit status $release_status), its output is above"
else
  echo "Release build: passed"
fi
grep -E '^[0-9]+% tests passed' "$tests_log" || echo "Tests: no summary, ctest's exit status $tests_status"
exit $((tests_status || release_status))
