#!/bin/sh
# Peak memory and time of `tessaril-cli decode` on a file of many frames, read
# from the file and from standard input: a timed run of the program.
#
#   bench/decode_memory.sh BUILD_DIR [FRAMES]
#
# The frames are the meter corpus's test frames, one a line, repeated until
# FRAMES lines (100000 unless given) are written.
set -eu

build=${1:?usage: bench/decode_memory.sh BUILD_DIR [FRAMES]}
frames=${2:-100000}
cli="$build/bin/tessaril-cli"
corpus="$(dirname "$0")/../tests/data/mbus-telegrams/test-frames"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for hex in "$corpus"/*.hex; do
    tr '\r\n' '  ' < "$hex"
    echo
done > "$work/one_round.txt"

awk -v frames="$frames" '{ line[NR] = $0 } END { for (i = 0; i < frames; ++i) print line[i % NR + 1] }' \
    "$work/one_round.txt" > "$work/frames.txt"
echo "$frames frames, $(wc -c < "$work/frames.txt") bytes of hex text"

measure() {
    what=$1
    shift
    /usr/bin/time -v "$@" > /dev/null 2> "$work/time.txt" || true
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    elapsed=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    echo "$what: peak $peak kB, $elapsed"
}

measure "decode FILE" "$cli" decode "$work/frames.txt"
measure "decode < FILE" sh -c "exec \"$cli\" decode < \"$work/frames.txt\""
