#!/bin/sh
# Builds the libFuzzer targets with clang, ASan and UBSan into the directory given as $1 and runs
# each for a bounded time, seeded from the corpus where there is one.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-fuzz"}
seconds=${FUZZ_SECONDS:-45}
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOREMKA_FUZZ=ON -DZOREMKA_TESTS=OFF -DZOREMKA_BENCH=OFF >/dev/null
targets=$(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[a-z_]*\): phony.*/\1/p' | sort -u)
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
# shellcheck disable=SC2086
cmake --build "$build" --target $targets
for target in $targets; do
    work=$(mktemp -d)
    seeds="$here/fuzz/seeds/${target#fuzz_}"
    [ -d "$seeds" ] || seeds=""
    extra=""
    [ "$target" = fuzz_rtf ] && [ -d "$here/../shared/corpus/rtf" ] && extra="$here/../shared/corpus/rtf"
    echo "-- $target for ${seconds}s"
    # shellcheck disable=SC2086
    "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 "$work" $seeds $extra 2>&1 | tail -n 12
    rm -rf "$work"
done
