#!/bin/sh
# Builds the libFuzzer targets with clang, ASan and UBSan into the directory given as $1 and runs
# each for a bounded time, seeded from the corpus where there is one.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-fuzz"}
seconds=${FUZZ_SECONDS:-45}
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOREMKA_FUZZ=ON -DZOREMKA_TESTS=OFF -DZOREMKA_BENCH=OFF >/dev/null
targets=$(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[a-z_]*\): phony.*/\1/p' | grep -v '_autogen' | sort -u)
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
# shellcheck disable=SC2086
cmake --build "$build" --target $targets
for target in $targets; do
    work=$(mktemp -d)
    seeds=""
    for dir in "$here/fuzz/seeds/${target#fuzz_}" "$here/fuzz/seeds/${target#fuzz_}"*; do
        [ -d "$dir" ] && seeds="$dir" && break
    done
    extra=""
    case "$target" in
    fuzz_rtf*)
        extra="-dict=$here/fuzz/rtf.dict"
        [ -d "$here/../shared/corpus/rtf" ] && extra="$extra $here/../shared/corpus/rtf"
        ;;
    esac
    echo "-- $target for ${seconds}s"
    # shellcheck disable=SC2086
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$build/" $extra "$work" $seeds \
        >"$build/$target.log" 2>&1; then
        tail -n 40 "$build/$target.log"
        echo "fuzz: $target found a fault; the input is in $build/" >&2
        exit 1
    fi
    tail -n 3 "$build/$target.log"
    rm -rf "$work"
done
