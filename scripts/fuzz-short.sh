#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
# Builds the libFuzzer targets with clang, ASan and UBSan into the directory given as $1 and runs
# each for a bounded time, seeded from the corpus where there is one. The time is shared out among
# the targets (FUZZ_SECONDS in all, 90 unless set), so that a new target does not lengthen CI.
# The RTF corpus comes from the shared folder the build knows: $2 or ZOREMKA_SHARED_DIR when
# given (and then configured into the build), else the build's own setting.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-fuzz"}
shared=${2:-${ZOREMKA_SHARED_DIR:-}}
total=${FUZZ_SECONDS:-90}
CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOREMKA_FUZZ=ON -DZOREMKA_TESTS=OFF -DZOREMKA_BENCH=OFF \
    ${shared:+"-DZOREMKA_SHARED_DIR=$shared"} >/dev/null
shared=$(sed -n 's/^ZOREMKA_SHARED_DIR:PATH=//p' "$build/CMakeCache.txt")
targets=$(ninja -C "$build" -t targets all | sed -n 's/^\(fuzz_[a-z_]*\): phony.*/\1/p' | grep -v '_autogen' | sort -u)
[ -n "$targets" ] || { echo "no fuzz targets"; exit 0; }
# shellcheck disable=SC2086
cmake --build "$build" --target $targets
seconds=$((total / $(echo "$targets" | wc -w)))
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp"
for target in $targets; do
    work=$(mktemp -d)
    seeds=""
    name=${target#fuzz_}
    # A target without seeds of its own takes those of the first word of its name.
    for dir in "$here/fuzz/seeds/$name" "$here/fuzz/seeds/$name"* "$here/fuzz/seeds/${name%%_*}"; do
        [ -d "$dir" ] && seeds="$dir" && break
    done
    extra=""
    case "$target" in
    fuzz_rtf*)
        extra="-dict=$here/fuzz/rtf.dict"
        if [ -d "$shared/corpus/rtf" ]; then
            extra="$extra $shared/corpus/rtf"
        else
            echo "-- $target without the corpus: no $shared/corpus/rtf"
        fi
        ;;
    fuzz_tablefile*) extra="-dict=$here/fuzz/tablefile.dict" ;;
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
