#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
# Builds Зоремка with the address and undefined-behaviour sanitizers (any report ends the test)
# into the directory given as $1 (build-sanitize by default) and runs the tests there. Further
# arguments go to ctest. SANITIZE_TARGETS names what to build (everything by default), so that a
# short run builds only the test binaries it runs:
#   SANITIZE_TARGETS="toolkit_tests tables_tests" scripts/sanitize.sh DIR -L '^(toolkit|tables)$'
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$here/build-sanitize"}
shift || true
jobs=${SANITIZE_JOBS:-$(nproc 2>/dev/null || echo 2)}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOREMKA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target ${SANITIZE_TARGETS:-all}
# Leaks are not checked: Qt and fontconfig keep caches until exit, which would drown the rest.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ctest --output-on-failure -j "$jobs" --timeout 1200 "$@"
