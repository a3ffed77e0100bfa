#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 Разработчики Зоремки
# Sets everything up on a fresh Debian 12 machine, builds Зоремка with warnings as errors and runs
# every test: the unit and window tests offscreen, the whole-program tests, the tables tests
# under the sanitizers, the grid and table-file tests without the SIMD fast paths, the style
# checks and a short bounded run of each fuzz target.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

"$here/scripts/setup.sh" --test

echo "== build"
"$here/scripts/build.sh" "$here/build-ci" -DZOREMKA_WERROR=ON

echo "== tests"
cd "$here/build-ci"
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ctest --output-on-failure -j "$jobs" --timeout 600

echo "== tables tests under the address and undefined-behaviour sanitizers"
# The table commands over the grid model; scripts/sanitize.sh runs the whole suite so.
SANITIZE_TARGETS=tables_tests "$here/scripts/sanitize.sh" "$here/build-ci-sanitize" -L '^tables$'

echo "== grid and table-file tests on the plain twins of the byte scanning (no SIMD)"
# Only the two test binaries, optimised without debug information: the cheapest build that runs
# every plain twin where the fast paths ran above.
plain="$here/build-ci-plain"
cmake -S "$here" -B "$plain" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOREMKA_SIMD=OFF \
    -DZOREMKA_WERROR=ON -DZOREMKA_BENCH=OFF >/dev/null
cmake --build "$plain" -j "$jobs" --target grid_tests tables_tests
(cd "$plain" && QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ctest --output-on-failure -j "$jobs" \
    --timeout 600 -L '^(grid|tables)$')

echo "== fuzz (short bounded runs)"
"$here/scripts/fuzz-short.sh" "$here/build-ci-fuzz"
echo "== style"
"$here/scripts/check-style.sh"
echo "== all tests passed"
